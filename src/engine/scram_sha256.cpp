/*
 * Computes the client's SCRAM-SHA-256 messages with OpenSSL: ClientFirst sends the escaped
 * username and our nonce, ClientFinal reads the server's first message, derives the salted
 * password and answers with a proof, and VerifyServerFinal checks the server's signature.
 * ClientFinal must run before VerifyServerFinal, because it stores the signature the server has to
 * send back; until then verification fails.
 */
#include "engine/scram_sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <vector>

#include "engine/base64.h"

namespace zeph {
namespace {

constexpr size_t kKeyLength = SHA256_DIGEST_LENGTH;

// Returns the raw HMAC-SHA-256 digest of message under key, 32 bytes.
std::string Hmac(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest, &length);
  return std::string(reinterpret_cast<char*>(digest), length);
}

std::string Sha256(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

// "=" and "," cannot stand in a name: they are written "=3D" and "=2C".
std::string SaslName(std::string_view name) {
  std::string escaped;
  for (char c : name) {
    if (c == '=') escaped += "=3D";
    else if (c == ',') escaped += "=2C";
    else escaped.push_back(c);
  }
  return escaped;
}

// The value of attribute `key` ("r", "s", "i"...) in "k=v,k=v"; nothing
// when it is missing.
std::optional<std::string_view> Attribute(std::string_view message, char key) {
  // Returns the value of the first part that matches; a part with no "=" after its letter, or the
  // empty part between two commas, is passed over.
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = message.find(',', start);
    if (end == std::string_view::npos) end = message.size();
    std::string_view part = message.substr(start, end - start);
    if (part.size() >= 2 && part[0] == key && part[1] == '=') return part.substr(2);
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

TScramSha256::TScramSha256(std::string username, std::string password, std::string nonce)
    : username_(std::move(username)), password_(std::move(password)), nonce_(std::move(nonce)) {}

// The three characters before "n=" are the GS2 header, with no channel binding and no
// authorization id; ClientFinal strips them to get the bare message.
std::string TScramSha256::ClientFirst() const { return "n,,n=" + SaslName(username_) + ",r=" + nonce_; }

std::optional<std::string> TScramSha256::ClientFinal(std::string_view server_first) {
  auto nonce = Attribute(server_first, 'r');
  auto salt_text = Attribute(server_first, 's');
  auto iterations_text = Attribute(server_first, 'i');
  // An extension we do not know that the server makes mandatory.
  if (server_first.substr(0, 2) == "m=") return std::nullopt;
  if (!nonce || !salt_text || !iterations_text) return std::nullopt;
  // The server's nonce must start with ours and add at least one character: for ours "abc",
  // "abcXY" passes, but "abc" and "abXYc" fail.
  if (nonce->size() <= nonce_.size() || nonce->substr(0, nonce_.size()) != nonce_) return std::nullopt;
  std::optional<std::string> salt = Base64Decode(*salt_text);
  std::string iterations_digits(*iterations_text);
  char* end = nullptr;
  long iterations = std::strtol(iterations_digits.c_str(), &end, 10);
  // strtol must use up every character, so "4096" passes while "4096x" or an empty value fails;
  // the range 1 to kMaxIterations bounds the PBKDF2 work.
  if (!salt || iterations_digits.empty() || *end != '\0' || iterations < 1 || iterations > kMaxIterations)
    return std::nullopt;

  unsigned char salted[kKeyLength];
  PKCS5_PBKDF2_HMAC(password_.data(), static_cast<int>(password_.size()),
                    reinterpret_cast<const unsigned char*>(salt->data()), static_cast<int>(salt->size()),
                    static_cast<int>(iterations), EVP_sha256(), sizeof salted, salted);
  std::string salted_password(reinterpret_cast<char*>(salted), sizeof salted);
  // Clears the stack buffer once the derived key has been copied into salted_password.
  OPENSSL_cleanse(salted, sizeof salted);

  // Client-final without its proof: the channel-binding attribute that matches ClientFirst's
  // header, then the server's full nonce.
  std::string without_proof = "c=biws,r=" + std::string(*nonce);
  // AuthMessage joins client-first-bare, server-first and client-final-without-proof with commas;
  // both the proof and the server signature sign it, so a byte changed in any of them makes
  // verification fail.
  std::string auth_message = ClientFirst().substr(3) + "," + std::string(server_first) + "," + without_proof;
  std::string client_key = Hmac(salted_password, "Client Key");
  // ClientSignature is the HMAC of AuthMessage under StoredKey, which is the SHA-256 of ClientKey;
  // XOR of the signature with ClientKey gives the proof.
  std::string signature = Hmac(Sha256(client_key), auth_message);
  std::string proof(kKeyLength, '\0');
  for (size_t i = 0; i < kKeyLength; ++i) proof[i] = static_cast<char>(client_key[i] ^ signature[i]);
  // ServerSignature is kept so that VerifyServerFinal can compare it with the server's v
  // attribute.
  server_signature_ = Hmac(Hmac(salted_password, "Server Key"), auth_message);
  return without_proof + ",p=" + Base64Encode(proof);
}

bool TScramSha256::VerifyServerFinal(std::string_view server_final) const {
  auto verifier = Attribute(server_final, 'v');
  // A server-final with no v attribute, such as an error reply, fails, as does a call made before
  // ClientFinal.
  if (!verifier || server_signature_.empty()) return false;
  std::optional<std::string> signature = Base64Decode(*verifier);
  // The length is tested first because CRYPTO_memcmp compares a given count of bytes, taking the
  // same time wherever they differ.
  return signature && signature->size() == server_signature_.size() &&
         CRYPTO_memcmp(signature->data(), server_signature_.data(), signature->size()) == 0;
}

}  // namespace zeph
