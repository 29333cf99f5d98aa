// The authorities of the Windows ROOT certificate store reach OpenSSL's
// certificate store, where a TLS connection's chain is checked.
#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <memory>

#include "net/trusted_roots.h"
#include "platform/trusted_roots.h"
#include "support/prerequisite.h"

namespace zeph {
namespace {

struct TStoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct TCertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using TStore = std::unique_ptr<X509_STORE, TStoreFree>;
using TCertificate = std::unique_ptr<X509, TCertificateFree>;

// Whether the certificate chains to an authority of the store, at any date.
bool Verifies(X509_STORE* store, X509* certificate) {
  X509_STORE_CTX* context = X509_STORE_CTX_new();
  X509_STORE_CTX_init(context, store, certificate, nullptr);
  X509_VERIFY_PARAM_set_flags(X509_STORE_CTX_get0_param(context), X509_V_FLAG_NO_CHECK_TIME);
  bool ok = X509_verify_cert(context) == 1;
  X509_STORE_CTX_free(context);
  return ok;
}

TEST(SystemTrustedRoots, TheRootStoreIsTrustedByOpenSsl) {
  std::vector<std::string> roots = SystemTrustedRoots();
  if (roots.empty()) ZEPH_SKIP_OR_FAIL("the ROOT certificate store is empty");
  const auto* bytes = reinterpret_cast<const unsigned char*>(roots.front().data());
  TCertificate root(d2i_X509(nullptr, &bytes, static_cast<long>(roots.front().size())));
  ASSERT_TRUE(root);

  TStore without(X509_STORE_new());
  EXPECT_FALSE(Verifies(without.get(), root.get()));
  TStore with(X509_STORE_new());
  EXPECT_GT(AddSystemTrustedRoots(with.get()), 0);
  EXPECT_TRUE(Verifies(with.get(), root.get()));
}

}  // namespace
}  // namespace zeph
