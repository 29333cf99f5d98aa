#include "net/trusted_roots.h"

#include <openssl/x509.h>

#include "platform/trusted_roots.h"

namespace zeph {

int AddSystemTrustedRoots(X509_STORE* store) {
  int added = 0;
  for (const std::string& der : SystemTrustedRoots()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    X509* root = d2i_X509(nullptr, &bytes, static_cast<long>(der.size()));
    // A certificate OpenSSL cannot read is left to the system alone.
    if (root != nullptr && X509_STORE_add_cert(store, root) == 1) ++added;
    X509_free(root);
  }
  return added;
}

}  // namespace zeph
