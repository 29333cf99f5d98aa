// A TLS server answers with any sequence of whole records (lines of text),
// records cut into pieces of any size, raw garbage, a 16 KiB garbage
// record, renegotiation requests and a close, the first byte choosing
// TLS 1.2 or 1.3. Whatever it does, the client reports the connection at
// most once and never after its end (a close in the handshake: never), ends with a TLS error or a close
// rather than hanging, and the lines its owner reads are the lines the
// server encrypted, in order.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/tls_socket.h"
#include "platform/poll_loop.h"
#include "offline.h"
#include "support/self_signed_identity.h"
#include "wire_tap.h"

using namespace zeph;

namespace {

constexpr size_t kGarbageRecord = 16 * 1024;

class TOwner : public TSocketListener {
 public:
  std::vector<std::string> lines;
  bool connected = false;
  bool ended = false;

  void OnSocketConnected(TStreamSocket&) override {
    if (connected || ended) abort();
    connected = true;
  }
  void OnSocketClosed(TStreamSocket&) override { End(); }
  void OnSocketError(TStreamSocket&, int, const std::string&) override { End(); }
  void OnSocketCertificateRefused(TStreamSocket&, const TPeerCertificate&) override { abort(); }
  void OnSocketData(TStreamSocket& socket) override {
    if (!connected || ended) abort();
    while (socket.Length() > 0) {
      int before = socket.Length();
      std::string_view line = socket.ReadLine();
      if (socket.Length() == before) break;
      lines.emplace_back(line);
    }
  }

 private:
  void End() {
    if (ended) abort();
    ended = true;
  }
};

// The server's end: TLS over memory, bytes to and from the client's socket.
class TServer {
 public:
  TServer(const test::TSelfSignedIdentity& identity, bool tls12, int fd, TPollLoop& loop) : fd_(fd), loop_(loop) {
    ssl_ = SSL_new(Context(identity, tls12));
    BIO* in = BIO_new(BIO_s_mem());
    out_ = BIO_new(BIO_s_mem());
    BIO_set_mem_eof_return(in, -1);
    SSL_set_bio(ssl_, in, out_);
    SSL_set_accept_state(ssl_);
    in_ = in;
  }
  ~TServer() { SSL_free(ssl_); }

  // Part of the server's answer to the client's hello, `cut` bytes of it
  // (taken round its length: the whole answer would end the handshake),
  // then the connection ends.
  void CloseInHandshake(size_t cut) {
    std::string hello;
    loop_.RunUntil([&] { return !(hello += fuzz::TWireTap::ReadAll(fd_)).empty(); }, 1000);
    BIO_write(in_, hello.data(), static_cast<int>(hello.size()));
    SSL_do_handshake(ssl_);
    ERR_clear_error();
    std::string answer = Drain();
    if (!answer.empty()) SendRaw(std::string_view(answer).substr(0, cut % answer.size()));
    fuzz::TWireTap::Close(fd_);
  }

  // Lets the client run until it has every byte, then takes its answer.
  void Exchange() {
    for (int round = 0; round < 8; ++round) {
      fuzz::TWireTap::Deliver(loop_, fd_);
      std::string bytes = fuzz::TWireTap::ReadAll(fd_);
      if (bytes.empty()) return;
      BIO_write(in_, bytes.data(), static_cast<int>(bytes.size()));
      char sink[4096];
      while (SSL_read(ssl_, sink, sizeof sink) > 0) {}
      ERR_clear_error();
      SendRaw(Drain());
    }
  }
  bool Established() { return SSL_is_init_finished(ssl_) == 1; }
  std::string Encrypt(std::string_view plain) {
    SSL_write(ssl_, plain.data(), static_cast<int>(plain.size()));
    return Drain();
  }
  std::string RequestRenegotiation() {
    if (SSL_version(ssl_) == TLS1_2_VERSION) {
      SSL_renegotiate(ssl_);
      SSL_do_handshake(ssl_);
    }
    ERR_clear_error();
    return Drain();
  }
  void SendRaw(std::string_view bytes) {
    if (!bytes.empty()) send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

 private:
  // The server's settings for each protocol version, made once per process.
  static SSL_CTX* Context(const test::TSelfSignedIdentity& identity, bool tls12) {
    static SSL_CTX* const contexts[2] = {NewContext(identity, false), NewContext(identity, true)};
    return contexts[tls12];
  }
  static SSL_CTX* NewContext(const test::TSelfSignedIdentity& identity, bool tls12) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, identity.certificate);
    SSL_CTX_use_PrivateKey(context, identity.key);
    if (tls12) SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
    // No session is kept from one input for the next (tickets still go out).
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    return context;
  }

  std::string Drain() {
    std::string bytes;
    char chunk[16384];
    for (int n; (n = BIO_read(out_, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
    return bytes;
  }

  int fd_;
  TPollLoop& loop_;
  SSL* ssl_ = nullptr;
  BIO* in_ = nullptr;
  BIO* out_ = nullptr;
};

// The input, read a byte at a time; zeros once it is used up.
class TInput {
 public:
  TInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(size_t n) {
    std::string bytes;
    while (n-- > 0 && !Empty()) bytes.push_back(static_cast<char>(Byte()));
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const test::TSelfSignedIdentity identity;
  if (size == 0) return 0;
  TInput input(data, size);
  uint8_t first = input.Byte();
  bool tls12 = (first & 1) != 0;
  TPollLoop loop;
  TOwner owner;
  fuzz::TWireTap& tap = fuzz::TWireTap::Instance();
  std::vector<std::string> expected;
  bool spoiled = false;  // garbage sent: the stream may end anywhere
  {
    TTlsSocket socket(loop);
    socket.SetListener(&owner);
    socket.use_tls = true;
    socket.tls.host = "127.0.0.1";
    socket.tls.pinned_fingerprint = identity.fingerprint;
    socket.Proxy().SetTarget("127.0.0.1", tap.Port());
    socket.Connect();
    int fd = tap.Accept(loop);
    if (fd < 0) abort();
    TServer server(identity, tls12, fd, loop);
    if (first & 2) {
      server.CloseInHandshake(input.Byte() * 8u);
      loop.RunUntil([&] { return owner.ended; }, 1000);
      if (!owner.ended || owner.connected || socket.IsConnected()) abort();
      return 0;
    }
    server.Exchange();
    if (!server.Established() || !owner.connected) abort();

    bool closed = false;
    while (!input.Empty() && !owner.ended && !closed) {
      switch (input.Byte() % 5) {
        case 0: {  // a line, its record cut into pieces
          std::string line = input.Bytes(input.Byte());
          for (char& c : line) {
            if (c == '\r' || c == '\n' || c == '\0') c = 'x';
          }
          if (!spoiled) expected.push_back(line);
          std::string record = server.Encrypt(line + "\r\n");
          size_t piece = 1 + input.Byte() % 64;
          for (size_t at = 0; at < record.size(); at += piece) {
            server.SendRaw(std::string_view(record).substr(at, piece));
            server.Exchange();
          }
          break;
        }
        case 1:
          server.SendRaw(input.Bytes(1 + input.Byte()));
          spoiled = true;
          break;
        case 2: server.SendRaw(server.RequestRenegotiation()); spoiled |= tls12; break;
        case 3:
          fuzz::TWireTap::Close(fd);
          closed = true;
          break;
        default:
          server.SendRaw(std::string("\x17\x03\x03\x40\x00", 5) + std::string(kGarbageRecord, '\xA5'));
          spoiled = true;
          break;
      }
      if (!closed) server.Exchange();
    }
    if (closed) loop.RunUntil([&] { return owner.ended; }, 1000);
    if (closed && !owner.ended) abort();  // a close that hangs the client
    if (owner.ended && socket.IsConnected()) abort();
    if (owner.lines.size() > expected.size() + (spoiled ? 1000 : 0)) abort();
    for (size_t i = 0; i < owner.lines.size() && i < expected.size(); ++i) {
      if (owner.lines[i] != expected[i] && !spoiled) abort();
    }
    // Nothing went wrong: every line arrived.
    if (!spoiled && !closed && owner.lines.size() != expected.size()) abort();
    if (!closed) fuzz::TWireTap::Close(fd);
  }
  return 0;
}
