/*
 * Runs a TCP connection on the event loop. Connect resolves the host; OnResolved creates the
 * socket and starts a non-blocking connect; readiness events then finish the connect, receive into
 * buffer_, or report that sending may resume. Each report goes through guard_, and Close renews
 * it. After a report, code checks whether its stamp still holds and stops if the listener closed,
 * reconnected or destroyed the socket meanwhile.
 */
#include "net/socket.h"

#include "net/socket_error.h"

namespace zeph {

TSocket::TSocket(IEventLoop& loop) : loop_(loop), resolver_(loop), watch_(loop) {
  resolver_.SetListener(this);
}

TSocket::TSocket(IEventLoop& loop, int accepted_fd, const net::TNetAddress& peer, uint16_t peer_port)
    : TSocket(loop) {
  fd_ = accepted_fd;
  address_ = peer;
  host_ = peer.ToText();
  port_ = peer_port;
  active_ = true;
  // Accepted sockets skip resolving and connecting, so they are marked active and watched here.
  net::DisableSendDelay(fd_);
  WatchEvents();
}

TSocket::~TSocket() { Close(); }

void TSocket::Connect() {
  if (active_) return;
  // Clears any previous resolve, watch or descriptor before a new attempt.
  Close();
  resolver_.SetHost(host_);
  resolver_.Resolve();  // a dotted address reports before this returns
}

uint32_t TSocket::LocalIpv4() const {
  net::TNetAddress local;
  uint16_t port = 0;
  if (fd_ < 0 || !net::LocalAddress(fd_, &local, &port) || !local.IsIpv4()) return TResolver::kNone;
  return local.Ipv4();
}

void TSocket::Close() {
  active_ = false;
  connecting_ = false;
  want_write_ = false;
  // reading_ is restored, so a StopReading lasts only until this close.
  reading_ = true;
  buffer_.Clear();
  resolver_.Cancel();
  watch_.Clear();
  if (fd_ >= 0) {
    net::ShutdownAndClose(fd_);
    fd_ = -1;
  }
  guard_.Renew();
}

void TSocket::StopReading() {
  reading_ = false;
  buffer_.Clear();
  WatchEvents();
}

void TSocket::OnResolved(TResolver& resolver) {
  address_ = resolver.NetAddress();
  // Stops if the listener closed or reconnected the socket inside OnSocketResolved.
  if (!guard_.Report(listener_, &TSocketListener::OnSocketResolved, *this).Holds()) return;
  int error = 0;
  fd_ = net::CreateStreamSocket(address_.family, &error);
  if (fd_ < 0) {
    Fail(kSocketErrorCreate, error);
    return;
  }
  net::DisableSendDelay(fd_);  // failing only costs latency
  int code = net::StartConnect(fd_, address_, static_cast<uint16_t>(port_));
  // A transient code means the connect is still in progress. connecting_ then asks for
  // writability, and FinishConnect reads the outcome.
  if (code != 0 && !IsTransientSocketError(code)) {
    Fail(kSocketErrorConnect, code);
    return;
  }
  active_ = true;
  connecting_ = true;  // even an immediate success is reported by the loop, as an event
  WatchEvents();
}

void TSocket::OnResolveFailed(TResolver&) { Fail(kSocketErrorResolve, -1); }

void TSocket::WatchEvents() {
  if (fd_ < 0) return;
  // Write readiness is wanted while connecting or after a partial send, and not otherwise.
  bool write = connecting_ || want_write_;
  if (!watch_.IsActive()) {
    watch_.Watch(fd_, reading_, write, [this](bool r, bool w) { OnReady(r, w); });
  } else {
    watch_.Update(reading_, write);
  }
}

void TSocket::OnReady(bool readable, bool writable) {
  if (!active_ || fd_ < 0) return;
  if (connecting_) {
    FinishConnect();
    return;  // data that came with the connection is read on the next event
  }
  if (readable && reading_) {
    TLifeGuard::TStamp stamp = guard_.Stamp();
    Receive();
    if (!stamp.Holds()) return;
  }
  if (writable && want_write_) {
    // Cleared before the report, so a Send from inside it can ask for writability again.
    want_write_ = false;
    WatchEvents();
    guard_.Report(listener_, &TSocketListener::OnSocketWritable, *this);
  }
}

void TSocket::FinishConnect() {
  int code = net::PendingError(fd_);
  if (code != 0) {
    Fail(kSocketErrorConnect, code);
    return;
  }
  connecting_ = false;
  WatchEvents();
  guard_.Report(listener_, &TSocketListener::OnSocketConnected, *this);
}

void TSocket::Receive() {
  // One static chunk for every socket: each read is appended to buffer_ before the next read.
  static char chunk[kReadChunk];
  long total = 0;
  long n = -1;
  int error = 0;
  for (int i = 0; i < kReadsPerEvent; ++i) {
    n = net::ReceiveBytes(fd_, chunk, sizeof chunk, &error);
    if (n <= 0) break;
    buffer_.Append(chunk, static_cast<int>(n));
    total += n;
  }
  // What the peer sent before closing is delivered before the close.
  if (total > 0 && !guard_.Report(listener_, &TSocketListener::OnSocketData, *this).Holds()) return;
  // Example: three reads of 100 bytes, then 0. OnSocketData comes first, then, if the stamp still
  // holds, Close and OnSocketClosed. If all four reads return data, n stays positive and nothing
  // closes.
  if (n == 0) {
    Close();
    guard_.Report(listener_, &TSocketListener::OnSocketClosed, *this);
  } else if (n < 0 && !IsTransientSocketError(error)) {
    Fail(kSocketErrorReceive, error);
  }
}

int TSocket::Send(const char* bytes, int n) {
  // Returns 0 without trying for empty input, or while closed or still connecting.
  if (n <= 0 || !active_ || connecting_ || fd_ < 0) return 0;
  int error = 0;
  long sent = net::SendBytes(fd_, bytes, static_cast<size_t>(n), &error);
  if (sent >= 0) {
    // Partial send: the caller gets the count taken and, once the rest can go, an
    // OnSocketWritable.
    if (sent < n) {
      want_write_ = true;
      WatchEvents();
    }
    return static_cast<int>(sent);
  }
  if (IsTransientSocketError(error)) {
    want_write_ = true;
    WatchEvents();
  } else {
    FailLater(kSocketErrorSend, error);
  }
  return 0;
}

void TSocket::Fail(int kind, int code) {
  Close();
  std::string text = SocketErrorText(kind, code);
  guard_.Report(listener_, &TSocketListener::OnSocketError, *this, kind, text);
}

void TSocket::FailLater(int kind, int code) {
  Close();
  // The stamp is taken after this Close renewed the guard, so only a later close, reconnect or
  // destruction drops the report.
  loop_.Post([this, stamp = guard_.Stamp(), kind, code] {
    if (!stamp.Holds()) return;  // gone or connecting again
    std::string text = SocketErrorText(kind, code);
    guard_.Report(listener_, &TSocketListener::OnSocketError, *this, kind, text);
  });
}

}  // namespace zeph
