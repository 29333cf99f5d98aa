/*
 * Runs one AUTHENTICATE exchange: OnServer joins Base64 pieces into a whole server message,
 * Respond answers it by mechanism and by how many messages it has answered, and Pieces cuts the
 * answer back into lines. A failure stores a Shift_JIS reason, and every later OnServer call then
 * returns nothing.
 */
#include "engine/sasl_session.h"

#include <openssl/rand.h>

#include <optional>

#include "engine/base64.h"
#include "platform/sjis.h"
#include "settings/server_config.h"

namespace zeph {

std::string RandomNonce() {
  unsigned char bytes[18];
  // If the random source fails, the nonce is empty and a SCRAM login fails at its first step; 18
  // bytes encode to 24 Base64 characters with no padding.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  return Base64Encode(std::string_view(reinterpret_cast<char*>(bytes), sizeof bytes));
}

TSaslSession::TSaslSession(TSaslAccount account) : account_(std::move(account)) {
  // Only SCRAM needs a state object; for the other mechanisms scram_ stays null and Respond never
  // touches it.
  if (account_.mechanism == kSaslScramSha256)
    scram_ = std::make_unique<TScramSha256>(account_.username, account_.password, account_.nonce);
}

TSaslSession::~TSaslSession() = default;

std::string_view TSaslSession::MechanismName(int mechanism) {
  switch (mechanism) {
    case kSaslPlain: return "PLAIN";
    case kSaslExternal: return "EXTERNAL";
    case kSaslScramSha256: return "SCRAM-SHA-256";
    default: return {};
  }
}

std::vector<std::string> TSaslSession::OnServer(std::string_view argument) {
  if (Failed()) return {};
  // A bare "+" adds nothing, so an empty server message decodes to an empty string.
  if (argument != "+") incoming_.append(argument);
  if (incoming_.size() > kMaxServerMessage) return Fail("サーバからの認証メッセージが長すぎます");
  // A full piece says that more follow; "+" ends a message of whole pieces.
  if (argument.size() == kChunk) return {};
  std::optional<std::string> message = Base64Decode(incoming_);
  incoming_.clear();
  if (!message) return Fail("サーバからの認証メッセージが正しくありません");
  return Respond(*message);
}

std::vector<std::string> TSaslSession::Respond(const std::string& server_message) {
  // PLAIN and EXTERNAL answer only step 0 and SCRAM steps 0 to 2; any further message falls
  // through to the failure at the end.
  int step = step_++;
  switch (account_.mechanism) {
    case kSaslPlain:
      // PLAIN sends an empty authorization id, then the username and the password, each after a
      // NUL byte.
      if (step == 0) return Pieces(std::string(1, '\0') + account_.username + '\0' + account_.password);
      break;
    case kSaslExternal:
      if (step == 0) return Pieces(account_.username);
      break;
    case kSaslScramSha256:
      if (step == 0) {
        if (account_.nonce.empty()) return Fail("認証に使う乱数を得られませんでした");
        return Pieces(scram_->ClientFirst());
      }
      if (step == 1) {
        std::optional<std::string> final_message = scram_->ClientFinal(server_message);
        if (!final_message) return Fail("サーバのSCRAMメッセージを受け付けられません");
        return Pieces(*final_message);
      }
      if (step == 2) {
        if (!scram_->VerifyServerFinal(server_message)) return Fail("サーバの署名が正しくありません");
        // After a good verification the client's last message is empty and goes out as "+".
        return Pieces("");
      }
      break;
    default: break;
  }
  return Fail("サーバが認証の手順にない応答をしました");
}

std::vector<std::string> TSaslSession::Fail(const char* reason) {
  failure_ = Sjis(reason);
  return {};
}

std::vector<std::string> TSaslSession::Pieces(std::string_view message) {
  std::string text = Base64Encode(message);
  std::vector<std::string> pieces;
  // Example: 900 Base64 characters go as 400, 400 and 100; 800 go as 400, 400 and then a closing
  // "+".
  for (size_t at = 0; at < text.size(); at += kChunk) pieces.push_back(text.substr(at, kChunk));
  // An empty message, or one that ended with a full piece, ends with "+".
  if (text.size() % kChunk == 0) pieces.push_back("+");
  return pieces;
}

}  // namespace zeph
