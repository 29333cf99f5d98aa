#pragma once

#include <memory>
#include <string>

#include "net/byte_buffer.h"
#include "net/peer_certificate.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct bio_st BIO;
typedef struct x509_store_ctx_st X509_STORE_CTX;

namespace zeph {

// What a TLS client connection is told before its handshake.
struct TTlsSettings {
  // The host name or address connected to: sent as SNI (a name only) and
  // what the certificate must be issued for.
  std::string host;
  // A certificate with one of these SHA-256 fingerprints is trusted as it
  // is: the one the user stored, and one accepted for this run only.
  std::string pinned_fingerprint;
  std::string accepted_fingerprint;
  // PEM text holding the client certificate and its key; empty for none.
  std::string client_certificate;
};

// One TLS client connection over memory buffers: encrypted bytes go in and
// out as the caller moves them, so it runs over any byte stream (a plain
// socket, a SOCKS tunnel) and does no input or output of its own. The
// server's certificate must chain to the system's trusted authorities
// (OpenSSL's default paths; SSL_CERT_FILE and SSL_CERT_DIR as OpenSSL reads
// them) and be issued for the host, or carry a trusted fingerprint.
class TTlsSession {
 public:
  enum class TState {
    kHandshake,  // under way
    kOpen,       // established and the certificate trusted
    kUntrusted,  // established, but the certificate is not trusted
    kClosed,     // the server ended TLS (close_notify)
    kFailed,     // handshake or record failure; Error() says why
  };

  TTlsSession();
  ~TTlsSession();
  TTlsSession(const TTlsSession&) = delete;
  TTlsSession& operator=(const TTlsSession&) = delete;

  // Prepares the handshake; the client hello then waits in Output(). False
  // (state kFailed) when the client certificate cannot be used.
  bool Start(const TTlsSettings& settings);
  // Encrypted bytes from the server; returns the new state. Application
  // bytes that came with them are appended to `plain`, once open.
  TState Feed(const char* bytes, int length, TByteBuffer& plain);
  // Encrypts application bytes; returns how many were taken.
  int Write(const char* bytes, int length);

  TState State() const { return state_; }
  // Encrypted bytes waiting to be sent; the caller removes what it sent.
  std::string& Output() { return output_; }
  // Japanese text of a failure.
  const std::string& Error() const { return error_; }
  // The server certificate, once the handshake is done.
  const TPeerCertificate& Certificate() const { return certificate_; }

 private:
  bool UseClientCertificate();
  void Handshake();
  void ReadApplication(TByteBuffer& plain);
  void CheckTrust();
  void Fail(const std::string& text);
  void DrainOutput();
  friend int TlsVerifyCallback(int ok, X509_STORE_CTX* store);

  struct TContextFree {
    void operator()(SSL_CTX* context) const;
  };
  struct TSslFree {
    void operator()(SSL* ssl) const;
  };
  std::unique_ptr<SSL_CTX, TContextFree> context_;
  std::unique_ptr<SSL, TSslFree> ssl_;
  BIO* network_in_ = nullptr;   // owned by ssl_
  BIO* network_out_ = nullptr;  // owned by ssl_
  TTlsSettings settings_;
  TState state_ = TState::kHandshake;
  // The first failure of the certificate chain or host check.
  long first_verify_error_ = 0;
  std::string output_;
  std::string error_;
  TPeerCertificate certificate_;
};

}  // namespace zeph
