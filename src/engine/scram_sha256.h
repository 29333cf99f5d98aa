#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// The client side of SCRAM-SHA-256 (RFC 5802, RFC 7677) without channel
// binding. Texts are UTF-8; the messages are the mechanism's own, before
// Base64.
class TScramSha256 {
 public:
  // Iterations a server may ask for at most: each one is work on the one
  // thread the whole program runs on.
  static constexpr long kMaxIterations = 600000;

  // The nonce must be printable and free of commas (random bytes in
  // Base64 are).
  TScramSha256(std::string username, std::string password, std::string nonce);

  std::string ClientFirst() const;
  // The client's final message with its proof; nothing when the server's
  // first message is malformed, asks for too much work, or did not extend
  // our nonce.
  std::optional<std::string> ClientFinal(std::string_view server_first);
  // Whether the server's final message proves that it knows the password.
  bool VerifyServerFinal(std::string_view server_final) const;

 private:
  std::string username_;
  std::string password_;
  std::string nonce_;
  std::string server_signature_;  // expected, once the final message is made
};

}  // namespace zeph
