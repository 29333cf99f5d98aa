#include "platform/trusted_roots.h"

#include <windows.h>
#include <wincrypt.h>

namespace zeph {

// The user's view of the ROOT store: the machine's roots and the ones the
// user added.
std::vector<std::string> SystemTrustedRoots() {
  std::vector<std::string> roots;
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (store == nullptr) return roots;
  for (PCCERT_CONTEXT certificate = CertEnumCertificatesInStore(store, nullptr); certificate != nullptr;
       certificate = CertEnumCertificatesInStore(store, certificate)) {
    roots.emplace_back(reinterpret_cast<const char*>(certificate->pbCertEncoded), certificate->cbCertEncoded);
  }
  CertCloseStore(store, 0);
  return roots;
}

}  // namespace zeph
