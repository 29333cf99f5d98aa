/*
 * Runs an OpenSSL server session over two memory BIOs, with no socket of its own. FromClient
 * writes the client's bytes into the input BIO and reads plain text until the library asks for
 * more. Encrypt and RequestRenegotiation queue records. Drain collects whatever the session wrote
 * to the output BIO, for the caller to send. After SSL_set_bio the SSL object owns both BIOs, so
 * SSL_free releases them too.
 */
#include "support/tls_server_end.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace zeph::test {
namespace {

// The verify callback: it returns 1 for any client certificate, whatever the chain check found.
int AcceptAny(int, X509_STORE_CTX*) { return 1; }

}  // namespace

TTlsServerEnd::TTlsServerEnd(const std::string& certificate, const std::string& key, int max_version) {
  context_ = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate_chain_file(context_, certificate.c_str());
  SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM);
  if (max_version != 0) SSL_CTX_set_max_proto_version(context_, max_version);
  SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, AcceptAny);
  ssl_ = SSL_new(context_);
  in_ = BIO_new(BIO_s_mem());
  out_ = BIO_new(BIO_s_mem());
  // With -1, an empty input BIO reads as "retry" rather than end of file, so SSL_read reports
  // WANT_READ while more bytes are still to come.
  BIO_set_mem_eof_return(in_, -1);
  SSL_set_bio(ssl_, in_, out_);
  SSL_set_accept_state(ssl_);
}

TTlsServerEnd::~TTlsServerEnd() {
  SSL_free(ssl_);
  SSL_CTX_free(context_);
}

std::string TTlsServerEnd::FromClient(std::string_view raw, std::string* plain) {
  BIO_write(in_, raw.data(), static_cast<int>(raw.size()));
  char chunk[16384];
  for (;;) {
    int n = SSL_read(ssl_, chunk, sizeof chunk);
    if (n > 0) {
      plain->append(chunk, static_cast<size_t>(n));
      continue;
    }
    int error = SSL_get_error(ssl_, n);
    // Only want-read and want-write mean "wait for more"; any other result, a clean close
    // included, sets failed_ for good.
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) failed_ = true;
    break;
  }
  // Empties this thread's OpenSSL error queue, so that a leftover error does not affect the next
  // call's SSL_get_error.
  ERR_clear_error();
  return Drain();
}

std::string TTlsServerEnd::Encrypt(std::string_view plain) {
  if (!plain.empty()) SSL_write(ssl_, plain.data(), static_cast<int>(plain.size()));
  return Drain();
}

std::string TTlsServerEnd::RequestRenegotiation() {
  SSL_renegotiate(ssl_);
  // The handshake call puts the request into the output BIO; the client's answer comes back
  // through FromClient.
  SSL_do_handshake(ssl_);
  ERR_clear_error();
  return Drain();
}

bool TTlsServerEnd::Established() const { return SSL_is_init_finished(ssl_) == 1; }

std::string TTlsServerEnd::ClientSubject() const {
  X509* peer = SSL_get0_peer_certificate(ssl_);
  if (peer == nullptr) return {};
  char name[256];
  X509_NAME_oneline(X509_get_subject_name(peer), name, sizeof name);
  return name;
}

std::string TTlsServerEnd::Drain() {
  std::string bytes;
  char chunk[16384];
  int n;
  while ((n = BIO_read(out_, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  return bytes;
}

}  // namespace zeph::test
