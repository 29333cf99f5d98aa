#pragma once

#include <string>

#include "support/temp_dir.h"

namespace zeph::test {

// Key and certificate files in PEM.
struct TCertificateFiles {
  std::string certificate;
  std::string key;
  std::string fingerprint;  // SHA-256, "AB:CD:..." as a unit stores it
};

// Certificates for TLS tests, made at test time through OpenSSL's API (so
// a cross-built program makes them too): a private authority and
// certificates for the test server's names ("irc.test" and 127.0.0.1).
// Made once per test program.
class TTestCertificates {
 public:
  // Null when they could not be made; *why says why.
  static const TTestCertificates* Get(std::string* why);

  std::string authority;       // the private CA's certificate
  TCertificateFiles server;    // irc.test and 127.0.0.1, signed by the CA
  TCertificateFiles renewed;   // the same names, another key, signed by the CA
  TCertificateFiles self_signed;  // irc.test and 127.0.0.1, signed by itself
  TCertificateFiles elsewhere; // only "elsewhere.test", signed by the CA
  TCertificateFiles client;    // a client certificate, signed by the CA
  std::string client_pem;      // the client certificate and its key in one file

 private:
  struct TAuthority;

  bool Make(std::string* why);
  // `names` as subjectAltName takes them ("DNS:irc.test,IP:127.0.0.1").
  bool Issue(const TAuthority& ca, const std::string& name, const std::string& subject, const std::string& names,
             bool self_signed, TCertificateFiles* files);

  TTempDir dir_;
};

}  // namespace zeph::test
