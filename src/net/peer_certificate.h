#pragma once

#include <string>

namespace zeph {

// The server certificate of a TLS connection as the user is shown it when
// it is not trusted. Texts are internal text (Shift_JIS).
struct TPeerCertificate {
  std::string subject;
  std::string issuer;
  std::string not_before;   // "2026/01/31 09:00:00 UTC"
  std::string not_after;
  // SHA-256 of the DER certificate, "AB:CD:..." (64 hex digits in pairs).
  std::string fingerprint;
  // The fingerprint the unit trusts, when one is set and differs.
  std::string pinned;
  // Why it is not trusted, in Japanese.
  std::string reason;
};

// The form a certificate fingerprint is stored and compared in.
std::string FingerprintText(const unsigned char* digest, size_t length);

}  // namespace zeph
