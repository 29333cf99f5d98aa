#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

#include "net/peer_certificate.h"

namespace zeph::test {

// A key and a self-signed certificate for "irc.test", made in memory, for
// servers that fuzzing and benchmarks play many times over; a client
// trusts it by its fingerprint. (Header-only: the fuzz targets and the
// benchmarks include it without the test support library.)
struct TSelfSignedIdentity {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  std::string fingerprint;  // "AB:CD:...", as a unit stores it

  TSelfSignedIdentity() {
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("irc.test"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    fingerprint = FingerprintText(digest, length);
  }
  ~TSelfSignedIdentity() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
  TSelfSignedIdentity(const TSelfSignedIdentity&) = delete;
  TSelfSignedIdentity& operator=(const TSelfSignedIdentity&) = delete;
};

}  // namespace zeph::test
