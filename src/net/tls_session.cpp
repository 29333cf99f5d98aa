/*
 * Drives an OpenSSL client over two memory BIOs: Start builds the context and SSL object and
 * queues the client hello, Feed pushes server bytes in and runs the handshake or reads application
 * data, Write encrypts, and each path ends in DrainOutput, which moves what the library produced
 * into output_ for the caller to send. Certificate failures do not stop the handshake:
 * TlsVerifyCallback records the first one, and CheckTrust then judges from it, the verify result
 * and the two fingerprints.
 */
#include "net/tls_session.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "net/trusted_roots.h"
#include "platform/cp932.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

// The largest plaintext one TLS record carries, 16384 bytes.
constexpr int kReadChunk = 16 * 1024;

struct TBioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using TBio = std::unique_ptr<BIO, TBioFree>;

// The authorities every connection trusts, read once per process: the
// system's files hold over a hundred certificates, and parsing them for
// each connection cost more than the handshake itself.
X509_STORE* TrustedAuthorities() {
  // Initialised once even with several threads and never freed; SSL_CTX_set1_cert_store adds a
  // reference, so every context shares this one store.
  static X509_STORE* const store = [] {
    X509_STORE* authorities = X509_STORE_new();
    X509_STORE_set_default_paths(authorities);
    // Windows keeps its authorities in a store of its own, not in files.
    AddSystemTrustedRoots(authorities);
    return authorities;
  }();
  return store;
}

// The BIO reads the string's bytes in place, so the string must outlive it.
TBio MemoryOf(const std::string& text) { return TBio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size()))); }

// A literal address is checked against the certificate's IP entries and
// is never sent as SNI.
bool IsAddress(const std::string& host) {
  ASN1_OCTET_STRING* address = a2i_IPADDRESS(host.c_str());
  if (address == nullptr) return false;
  ASN1_OCTET_STRING_free(address);
  return true;
}

std::string NameText(const X509_NAME* name) {
  TBio bio(BIO_new(BIO_s_mem()));
  // UTF-8 as it is, not escaped, so that Japanese names read.
  X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  char* data = nullptr;
  // A non-positive length gives empty text instead of a huge size_t.
  long length = BIO_get_mem_data(bio.get(), &data);
  return cp932::FromUtf8(std::string_view(data, length > 0 ? static_cast<size_t>(length) : 0));
}

std::string TimeText(const ASN1_TIME* time) {
  std::tm when{};
  // Empty when the time is missing or the library cannot convert it.
  if (time == nullptr || ASN1_TIME_to_tm(time, &when) != 1) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S UTC", &when);
  return text;
}

// Null for any other error, and CheckTrust then shows the library's own error string.
const char* VerifyReason(long error) {
  switch (error) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return "自己署名の証明書です";
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return "信頼された認証局が発行した証明書ではありません";
    case X509_V_ERR_CERT_HAS_EXPIRED: return "証明書の有効期限が切れています";
    case X509_V_ERR_CERT_NOT_YET_VALID: return "証明書の有効期間がまだ始まっていません";
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return "証明書が接続先のホスト名と一致しません";
    case X509_V_ERR_CERT_REVOKED: return "証明書は失効しています";
    default: return nullptr;
  }
}

// What the library says went wrong, in the user's words where we have
// them; the library's own words otherwise.
std::string FailureText(bool handshake) {
  // The callers clear the queue before their calls, so the last error queued belongs to the
  // failure at hand.
  unsigned long code = ERR_peek_last_error();
  const char* specific = nullptr;
  switch (ERR_GET_REASON(code)) {
    case SSL_R_WRONG_VERSION_NUMBER:
    case SSL_R_PACKET_LENGTH_TOO_LONG:
    case SSL_R_HTTP_REQUEST:
      // These reasons mean the reply was not a TLS record; after the handshake they fall to the
      // generic text.
      if (handshake) specific = "サーバがTLSで応答しませんでした";
      break;
    case SSL_R_UNSUPPORTED_PROTOCOL:
    case SSL_R_NO_PROTOCOLS_AVAILABLE:
    case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION: specific = "サーバがTLS 1.2以上に対応していません"; break;
    default: break;
  }
  if (specific != nullptr) return Sjis(specific);
  std::string text = Sjis(handshake ? "TLSの接続に失敗しました" : "TLSの通信に失敗しました");
  const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
  if (reason != nullptr) text += std::string(" (") + reason + ")";
  return text;
}

}  // namespace

// Bytes 0xAB 0x01 give "AB:01"; a 32-byte SHA-256 digest gives 95 characters.
std::string FingerprintText(const unsigned char* digest, size_t length) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    if (i > 0) text.push_back(':');
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  return text;
}

// Every certificate is let through the handshake; whether it is trusted is
// decided afterwards, when its fingerprint can be compared too. Nothing of
// ours is sent before that.
int TlsVerifyCallback(int ok, X509_STORE_CTX* store) {
  if (ok) return 1;
  // The session is found through the app data Start set on the SSL object; only the first error is
  // kept, so later ones cannot replace it.
  SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* session = static_cast<TTlsSession*>(SSL_get_app_data(ssl));
  if (session != nullptr && session->first_verify_error_ == X509_V_OK)
    session->first_verify_error_ = X509_STORE_CTX_get_error(store);
  // Returning 1 lets the handshake finish whatever the chain's state.
  return 1;
}

void TTlsSession::TContextFree::operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
void TTlsSession::TSslFree::operator()(SSL* ssl) const { SSL_free(ssl); }

TTlsSession::TTlsSession() = default;
TTlsSession::~TTlsSession() = default;

bool TTlsSession::Start(const TTlsSettings& settings) {
  settings_ = settings;
  ERR_clear_error();
  context_.reset(SSL_CTX_new(TLS_client_method()));
  if (!context_) {
    Fail(FailureText(true));
    return false;
  }
  SSL_CTX* context = context_.get();
  // Servers offering only older versions fail the handshake, and FailureText names that case.
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  // A server's request to renegotiate is declined with an alert; the
  // connection goes on as it was.
  SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
  // SSL_write may then take part of a buffer, and a retry may pass a different address.
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  SSL_CTX_set1_cert_store(context, TrustedAuthorities());
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, TlsVerifyCallback);
  if (!settings.client_certificate.empty() && !UseClientCertificate()) return false;

  ssl_.reset(SSL_new(context));
  network_in_ = BIO_new(BIO_s_mem());
  network_out_ = BIO_new(BIO_s_mem());
  // An empty input buffer means "wait for more", never the end.
  BIO_set_mem_eof_return(network_in_, -1);
  SSL* ssl = ssl_.get();
  // SSL_set_bio hands both BIOs to the SSL object, which frees them with itself.
  SSL_set_bio(ssl, network_in_, network_out_);
  SSL_set_app_data(ssl, this);
  SSL_set_connect_state(ssl);
  // A name is sent as SNI and required in the certificate; a mismatch reaches TlsVerifyCallback
  // like any chain error.
  if (IsAddress(settings.host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), settings.host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl, settings.host.c_str());
    SSL_set1_host(ssl, settings.host.c_str());
  }
  state_ = TState::kHandshake;
  // The state stays kHandshake here unless the first step already failed.
  Handshake();
  return state_ != TState::kFailed;
}

bool TTlsSession::UseClientCertificate() {
  SSL_CTX* context = context_.get();
  TBio certificates = MemoryOf(settings_.client_certificate);
  X509* certificate = PEM_read_bio_X509_AUX(certificates.get(), nullptr, nullptr, nullptr);
  bool ok = certificate != nullptr && SSL_CTX_use_certificate(context, certificate) == 1;
  X509_free(certificate);
  // Intermediate certificates may follow the first one.
  while (ok) {
    X509* chain = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr);
    if (chain == nullptr) break;
    // add0 owns the certificate once added, so it is freed here only when adding failed.
    ok = SSL_CTX_add0_chain_cert(context, chain) == 1;
    if (!ok) X509_free(chain);
  }
  // A fresh BIO from the start, as the first was read past the certificates;
  // PEM_read_bio_PrivateKey skips blocks that hold no key.
  TBio keys = MemoryOf(settings_.client_certificate);
  EVP_PKEY* key = ok ? PEM_read_bio_PrivateKey(keys.get(), nullptr, nullptr, nullptr) : nullptr;
  // The last check rejects a key that does not belong to the certificate.
  ok = key != nullptr && SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
  EVP_PKEY_free(key);
  if (!ok) Fail(Sjis("クライアント証明書とその鍵を読み込めませんでした"));
  return ok;
}

TTlsSession::TState TTlsSession::Feed(const char* bytes, int length, TByteBuffer& plain) {
  if (state_ != TState::kHandshake && state_ != TState::kOpen) return state_;
  if (length > 0) BIO_write(network_in_, bytes, length);
  // Bytes that finish the handshake may carry application data, which is then read in the same
  // call.
  if (state_ == TState::kHandshake) Handshake();
  if (state_ == TState::kOpen) ReadApplication(plain);
  // Last, so replies and alerts produced while reading are queued too.
  DrainOutput();
  return state_;
}

int TTlsSession::Write(const char* bytes, int length) {
  if (state_ != TState::kOpen || length <= 0) return 0;
  ERR_clear_error();
  int written = SSL_write(ssl_.get(), bytes, length);
  if (written <= 0) {
    int error = SSL_get_error(ssl_.get(), written);
    // WANT_READ and WANT_WRITE mean nothing was taken, not a failure.
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) Fail(FailureText(false));
    written = 0;
  }
  DrainOutput();
  return written;
}

void TTlsSession::Handshake() {
  ERR_clear_error();
  int result = SSL_do_handshake(ssl_.get());
  // Drained before the result is examined, so an alert written on failure still reaches output_.
  DrainOutput();
  if (result == 1) {
    CheckTrust();
    return;
  }
  int error = SSL_get_error(ssl_.get(), result);
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return;
  Fail(FailureText(true));
}

void TTlsSession::ReadApplication(TByteBuffer& plain) {
  char chunk[kReadChunk];
  for (;;) {
    ERR_clear_error();
    int n = SSL_read(ssl_.get(), chunk, sizeof chunk);
    if (n > 0) {
      plain.Append(chunk, n);
      continue;
    }
    int error = SSL_get_error(ssl_.get(), n);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return;
    // ZERO_RETURN is the server's close_notify, an orderly end.
    if (error == SSL_ERROR_ZERO_RETURN) {
      state_ = TState::kClosed;
    } else {
      Fail(FailureText(false));
    }
    return;
  }
}

void TTlsSession::CheckTrust() {
  X509* peer = SSL_get0_peer_certificate(ssl_.get());
  if (peer == nullptr) {
    state_ = TState::kUntrusted;
    certificate_.reason = Sjis("サーバが証明書を示しませんでした");
    return;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  X509_digest(peer, EVP_sha256(), digest, &length);
  certificate_.fingerprint = FingerprintText(digest, length);
  certificate_.subject = NameText(X509_get_subject_name(peer));
  certificate_.issuer = NameText(X509_get_issuer_name(peer));
  certificate_.not_before = TimeText(X509_get0_notBefore(peer));
  certificate_.not_after = TimeText(X509_get0_notAfter(peer));

  const std::string& fingerprint = certificate_.fingerprint;
  // The callback let every failure pass, so its recorded error is checked besides the verify
  // result.
  bool chain_trusted = first_verify_error_ == X509_V_OK && SSL_get_verify_result(ssl_.get()) == X509_V_OK;
  // A fingerprint match trusts the certificate even when the chain or host check failed.
  if (chain_trusted || fingerprint == settings_.pinned_fingerprint || fingerprint == settings_.accepted_fingerprint) {
    state_ = TState::kOpen;
    return;
  }
  state_ = TState::kUntrusted;
  long error = first_verify_error_ != X509_V_OK ? first_verify_error_ : SSL_get_verify_result(ssl_.get());
  // With a stored fingerprint, a mismatch is reported as a change, and the stored value is kept in
  // the certificate.
  if (!settings_.pinned_fingerprint.empty()) {
    certificate_.pinned = settings_.pinned_fingerprint;
    certificate_.reason = Sjis("信頼済みの証明書から変わっています");
  } else if (const char* reason = VerifyReason(error)) {
    certificate_.reason = Sjis(reason);
  } else {
    certificate_.reason = Sjis("証明書を検証できませんでした") + " (" + X509_verify_cert_error_string(error) + ")";
  }
}

void TTlsSession::Fail(const std::string& text) {
  state_ = TState::kFailed;
  error_ = text;
  // So that a later FailureText cannot pick up this failure's errors.
  ERR_clear_error();
}

void TTlsSession::DrainOutput() {
  // output_ may still hold bytes not yet sent, so new ones are appended; a short BIO_read cuts the
  // tail back.
  size_t pending = BIO_ctrl_pending(network_out_);
  if (pending == 0) return;
  size_t at = output_.size();
  output_.resize(at + pending);
  int n = BIO_read(network_out_, output_.data() + at, static_cast<int>(pending));
  output_.resize(at + static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace zeph
