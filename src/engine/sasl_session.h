#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scram_sha256.h"

namespace zeph {

// What a unit logs in with; texts in UTF-8, as SASL carries them.
struct TSaslAccount {
  int mechanism = 0;  // TSaslMechanism
  std::string username;
  std::string password;
  std::string nonce;  // SCRAM's client nonce
};

// A client nonce for SCRAM from the system's random source: printable,
// without commas.
std::string RandomNonce();

// One SASL login over AUTHENTICATE: the mechanism's messages, cut into
// 400-byte pieces of Base64 on the way out and put together on the way in.
class TSaslSession {
 public:
  static constexpr size_t kChunk = 400;
  // A server message longer than this ends the login: no mechanism here
  // needs more.
  static constexpr size_t kMaxServerMessage = 8192;

  explicit TSaslSession(TSaslAccount account);
  ~TSaslSession();

  // The mechanism's name as AUTHENTICATE states it; empty for none.
  static std::string_view MechanismName(int mechanism);
  std::string_view Mechanism() const { return MechanismName(account_.mechanism); }

  // An AUTHENTICATE argument from the server. Returns the arguments to send
  // back, one AUTHENTICATE line each; empty while a message is still coming
  // in pieces. After a failure (Failed()) the login is over and the
  // caller aborts it.
  std::vector<std::string> OnServer(std::string_view argument);
  bool Failed() const { return !failure_.empty(); }
  // Why the login failed on our side, in Japanese (Shift_JIS).
  const std::string& Failure() const { return failure_; }

 private:
  // The next message of ours, or a failure.
  std::vector<std::string> Respond(const std::string& server_message);
  std::vector<std::string> Fail(const char* reason);
  static std::vector<std::string> Pieces(std::string_view message);

  TSaslAccount account_;
  std::unique_ptr<TScramSha256> scram_;
  int step_ = 0;  // server messages answered
  std::string incoming_;  // Base64 pieces of a server message
  std::string failure_;
};

}  // namespace zeph
