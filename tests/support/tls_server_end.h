#pragma once

#include <memory>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct bio_st BIO;

namespace zeph::test {

// The server's side of TLS for a scripted peer, over memory buffers: what
// the client sent goes in, the plain text comes out, and the bytes to send
// back are handed to the caller. It asks for a client certificate and
// takes any.
class TTlsServerEnd {
 public:
  // max_version 0: the newest the library has; TLS1_2_VERSION for a server
  // that can be asked to renegotiate.
  TTlsServerEnd(const std::string& certificate, const std::string& key, int max_version);
  ~TTlsServerEnd();

  // Raw bytes from the client; appends the plain text to *plain and returns
  // the raw bytes to send back.
  std::string FromClient(std::string_view raw, std::string* plain);
  std::string Encrypt(std::string_view plain);
  // A TLS 1.2 request to renegotiate.
  std::string RequestRenegotiation();
  bool Established() const;
  bool Failed() const { return failed_; }
  // The subject of the certificate the client showed; empty for none.
  std::string ClientSubject() const;

 private:
  std::string Drain();

  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
  BIO* in_ = nullptr;
  BIO* out_ = nullptr;
  bool failed_ = false;
};

}  // namespace zeph::test
