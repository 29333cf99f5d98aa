/*
 * Puts an optional TLS session between the proxy socket and the listener: without a session every
 * call and report passes straight through; with one, Decrypt feeds what the proxy received to the
 * session, plaintext collects in plain_, and FlushOutput hands encrypted bytes back to the proxy.
 * The session is made only when the proxy connects with use_tls set. Reports go through guard_,
 * whose stamps Connect and Abort renew, so a listener that reconnects or aborts inside a report
 * ends the rest of that path.
 */
#include "net/tls_socket.h"

#include "net/socket_error.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

constexpr int kMoveChunk = 16 * 1024;

}  // namespace

// The destructor clears this again, so the proxy holds no pointer to a destroyed socket.
TTlsSocket::TTlsSocket(IEventLoop& loop) : loop_(loop), proxy_(loop) { proxy_.SetListener(this); }

TTlsSocket::~TTlsSocket() { proxy_.SetListener(nullptr); }

void TTlsSocket::Connect() {
  guard_.Renew();
  // Drops the last session, so until the new TCP connection is up every call passes through to the
  // proxy.
  session_.reset();
  plain_.Clear();
  send_blocked_ = false;
  proxy_.Connect();
}

void TTlsSocket::Abort() {
  guard_.Renew();
  session_.reset();
  plain_.Clear();
  send_blocked_ = false;
  proxy_.Abort();
}

int TTlsSocket::Length() const {
  if (!Tls()) return proxy_.Length();
  // During the handshake the caller sees no bytes, not the encrypted ones.
  return IsSecure() ? plain_.Length() : 0;
}

int TTlsSocket::Read(char* destination, int n) {
  if (!Tls()) return proxy_.Read(destination, n);
  return IsSecure() ? plain_.Read(destination, n) : 0;
}

std::string_view TTlsSocket::ReadLine() {
  if (!Tls()) return proxy_.ReadLine();
  return IsSecure() ? plain_.ReadLine() : std::string_view();
}

bool TTlsSocket::TakeDroppedLine() { return Tls() ? plain_.TakeDroppedLine() : proxy_.TakeDroppedLine(); }

int TTlsSocket::Send(const char* bytes, int n) {
  if (!Tls()) return proxy_.Send(bytes, n);
  if (!IsSecure() || n <= 0) return 0;
  if (session_->Output().size() >= kMaxPendingOutput) {
    send_blocked_ = true;
    return 0;
  }
  int taken = session_->Write(bytes, n);
  // A failure is reported on the next turn of the loop: the caller is
  // still inside its own call into us.
  if (session_->State() == TTlsSession::TState::kFailed) {
    proxy_.Abort();
    // The lambda holds its own copy of the text and a stamp, so it does nothing if the socket was
    // reconnected or aborted meanwhile.
    loop_.Post([this, stamp = guard_.Stamp(), text = session_->Error()] {
      if (stamp.Holds()) Fail(text);
    });
    return 0;
  }
  FlushOutput();
  return taken;
}

void TTlsSocket::OnSocketConnected(TStreamSocket&) {
  if (!use_tls) {
    guard_.Report(listener_, &TSocketListener::OnSocketConnected, *this);
    return;
  }
  session_ = std::make_unique<TTlsSession>();
  if (!session_->Start(tls)) {
    Fail(session_->Error());
    return;
  }
  FlushOutput();
}

void TTlsSocket::OnSocketClosed(TStreamSocket&) {
  // A close before the handshake ends is reported as a TLS error, not as an orderly close.
  if (Tls() && session_->State() == TTlsSession::TState::kHandshake) {
    Fail(Sjis("TLSの接続中にサーバが切断しました"));
    return;
  }
  session_.reset();
  guard_.Report(listener_, &TSocketListener::OnSocketClosed, *this);
}

void TTlsSocket::OnSocketResolved(TStreamSocket&) {
  guard_.Report(listener_, &TSocketListener::OnSocketResolved, *this);
}

void TTlsSocket::OnSocketData(TStreamSocket&) {
  if (!Tls()) {
    guard_.Report(listener_, &TSocketListener::OnSocketData, *this);
    return;
  }
  Decrypt();
}

void TTlsSocket::Decrypt() {
  // Taken before any report, so a listener that aborts or reconnects inside one ends this method.
  TLifeGuard::TStamp stamp = guard_.Stamp();
  bool was_secure = IsSecure();
  char chunk[kMoveChunk];
  int before = plain_.Length();
  TTlsSession::TState state = session_->State();
  while (proxy_.Length() > 0) {
    int moved = proxy_.Read(chunk, kMoveChunk);
    if (moved <= 0) break;
    state = session_->Feed(chunk, moved, plain_);
    // A session in any other state takes no more input.
    if (state != TTlsSession::TState::kHandshake && state != TTlsSession::TState::kOpen) break;
  }
  FlushOutput();
  switch (state) {
    case TTlsSession::TState::kFailed: Fail(session_->Error()); return;
    case TTlsSession::TState::kUntrusted: {
      // Copied before Abort, which destroys the session and the certificate with it.
      TPeerCertificate certificate = session_->Certificate();
      Abort();
      guard_.Report(listener_, &TSocketListener::OnSocketCertificateRefused, *this, certificate);
      return;
    }
    default: break;
  }
  if (!was_secure && IsSecure()) {
    if (!guard_.Report(listener_, &TSocketListener::OnSocketConnected, *this).Holds()) return;
  }
  // What the server sent before it ended TLS is delivered before the close.
  if (plain_.Length() > before) {
    if (!guard_.Report(listener_, &TSocketListener::OnSocketData, *this).Holds()) return;
  }
  if (stamp.Holds() && session_ && session_->State() == TTlsSession::TState::kClosed) {
    Abort();
    guard_.Report(listener_, &TSocketListener::OnSocketClosed, *this);
  }
}

void TTlsSocket::FlushOutput() {
  std::string& output = session_->Output();
  if (output.empty()) return;
  int sent = proxy_.Send(output.data(), static_cast<int>(output.size()));
  // What the proxy did not take stays at the front for OnSocketWritable.
  if (sent > 0) output.erase(0, static_cast<size_t>(sent));
}

void TTlsSocket::OnSocketWritable(TStreamSocket&) {
  if (!Tls()) {
    guard_.Report(listener_, &TSocketListener::OnSocketWritable, *this);
    return;
  }
  FlushOutput();
  // The listener gets writable only when Send refused bytes and room is back below the limit.
  if (send_blocked_ && session_->Output().size() < kMaxPendingOutput) {
    send_blocked_ = false;
    guard_.Report(listener_, &TSocketListener::OnSocketWritable, *this);
  }
}

void TTlsSocket::OnSocketError(TStreamSocket&, int kind, const std::string& text) {
  Abort();
  guard_.Report(listener_, &TSocketListener::OnSocketError, *this, kind, text);
}

void TTlsSocket::Fail(std::string text) {
  Abort();
  guard_.Report(listener_, &TSocketListener::OnSocketError, *this, static_cast<int>(kSocketErrorTls), text);
}

}  // namespace zeph
