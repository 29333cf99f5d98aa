#include "support/loopback_peer.h"

#include "support/loopback_socket.h"

namespace zeph::test {

TLoopbackPeer::TLoopbackPeer(TPollLoop& loop) : loop_(loop) {
  listen_fd_ = loopback::BindLoopback(0);
  loopback::Listen(listen_fd_);
  port_ = loopback::BoundPort(listen_fd_);
  listen_watch_ = loop_.AddWatch(listen_fd_, true, false, [this](bool, bool) { Accept(); });
}

TLoopbackPeer::~TLoopbackPeer() {
  CloseClient();
  loop_.RemoveWatch(listen_watch_);
  loopback::Close(listen_fd_);
}

void TLoopbackPeer::Accept() {
  int client_port = 0;
  int fd = loopback::Accept(listen_fd_, &client_port);
  if (fd < 0) return;
  // A new connection closes the old one first, so only one client is served and its byte counts
  // restart at zero.
  CloseClient();
  client_port_ = client_port;
  sent_total_ = 0;
  received_total_ = 0;
  client_ = fd;
  ++accepted_;
  // A fresh TLS end for each connection, only when UseTls has set a certificate.
  if (!tls_certificate_.empty())
    tls_ = std::make_unique<TTlsServerEnd>(tls_certificate_, tls_key_, tls_max_version_);
  client_watch_ = loop_.AddWatch(client_, reading_, false, [this](bool, bool) { Read(); });
}

void TLoopbackPeer::Read() {
  char chunk[65536];
  // Reads until the socket would block, so one wakeup drains all that is waiting; 0 or a failure
  // closes the client and skips on_data.
  for (;;) {
    long n = loopback::Receive(client_, chunk, sizeof chunk);
    if (n > 0) {
      received_total_ += static_cast<uint64_t>(n);
      if (tls_) {
        // FromClient appends the decrypted text to received_ and returns bytes the TLS end must
        // send back, which go out raw.
        SendRaw(tls_->FromClient(std::string_view(chunk, static_cast<size_t>(n)), &received_));
      } else {
        received_.append(chunk, static_cast<size_t>(n));
      }
      continue;
    }
    if (n != loopback::kWouldBlock) {
      CloseClient();
      return;
    }
    break;
  }
  if (on_data) on_data(*this);
}

bool TLoopbackPeer::WaitFor(std::string_view text, int timeout_ms) {
  return loop_.RunUntil([&] { return received_.find(text) != std::string::npos; }, timeout_ms);
}

bool TLoopbackPeer::WaitForClient(int timeout_ms) {
  return loop_.RunUntil([&] { return HasClient(); }, timeout_ms);
}

TServerConfig TLoopbackPeer::ServerEntry(const std::string& name) const {
  TServerConfig unit;
  unit.name = name;
  unit.hostname = "127.0.0.1";
  unit.port = port_;
  unit.nick = name;
  return unit;
}

bool TLoopbackPeer::Sync(int timeout_ms) {
  // One pass without waiting first lets a pending connection be accepted before the drained check
  // starts.
  loop_.RunOnce(0);
  return loop_.RunUntil([&] { return Drained(); }, timeout_ms);
}

void TLoopbackPeer::Send(std::string_view bytes) { SendRaw(tls_ ? tls_->Encrypt(bytes) : std::string(bytes)); }

void TLoopbackPeer::UseTls(const std::string& certificate, const std::string& key, int max_version) {
  tls_certificate_ = certificate;
  tls_key_ = key;
  tls_max_version_ = max_version;
  tls_.reset();
  // Only a connected client switches at once; an empty certificate leaves tls_ null, so the
  // connection is plain again.
  if (client_ >= 0 && !certificate.empty())
    tls_ = std::make_unique<TTlsServerEnd>(tls_certificate_, tls_key_, tls_max_version_);
}

void TLoopbackPeer::SendRaw(std::string_view bytes) {
  size_t done = 0;
  // Keeps sending until every byte is out, waiting up to 100 ms for room whenever the buffer is
  // full; a failure or a closed client stops it with the rest unsent.
  while (client_ >= 0 && done < bytes.size()) {
    long n = loopback::Send(client_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      sent_total_ += static_cast<uint64_t>(n);
    } else if (n == loopback::kWouldBlock) {
      loopback::WaitWritable(client_, 100);
    } else {
      break;
    }
  }
}

void TLoopbackPeer::CloseClient() {
  // Safe to call twice: with no client it does nothing.
  if (client_ < 0) return;
  loop_.RemoveWatch(client_watch_);
  loopback::Close(client_);
  client_ = -1;
}

void TLoopbackPeer::SetReading(bool reading) {
  reading_ = reading;
  // reading_ is kept even without a client, so the next Accept watches with the same setting.
  if (client_ >= 0) loop_.UpdateWatch(client_watch_, reading, false);
}
}  // namespace zeph::test
