#pragma once

typedef struct x509_store_st X509_STORE;

namespace zeph {

// Adds the authorities the system keeps in a store of its own (Windows)
// to an OpenSSL certificate store, read afresh so that a root the user
// has just added counts. Returns how many were added.
int AddSystemTrustedRoots(X509_STORE* store);

}  // namespace zeph
