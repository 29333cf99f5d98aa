#pragma once

#include <memory>
#include <string>

#include "net/byte_buffer.h"
#include "net/proxy_socket.h"
#include "net/stream_socket.h"
#include "net/tls_session.h"
#include "platform/event_loop.h"
#include "platform/life_guard.h"

namespace zeph {

// The socket a unit's IRC connection talks through: the proxy-capable
// socket, with TLS over it when asked for. With TLS it reports `connected`
// only once the handshake is done and the server's certificate trusted;
// an untrusted certificate closes the connection before a byte of ours is
// sent and is reported with the certificate instead.
class TTlsSocket final : public TStreamSocket, private TSocketListener {
 public:
  // Encrypted bytes waiting for the operating system at most; beyond them
  // Send takes nothing until the socket is writable again, as a plain
  // socket does.
  static constexpr size_t kMaxPendingOutput = 64 * 1024;

  explicit TTlsSocket(IEventLoop& loop);
  ~TTlsSocket() override;

  void SetListener(TSocketListener* listener) { listener_ = listener; }
  // The transport below: target and proxy settings are set on it.
  TProxySocket& Proxy() { return proxy_; }

  // For the next Connect: TLS or not, and what it trusts.
  bool use_tls = false;
  TTlsSettings tls;

  void Connect();
  // Closes without a report.
  void Abort();

  int Length() const override;
  int Read(char* destination, int n) override;
  std::string_view ReadLine() override;
  bool TakeDroppedLine() override;
  int Send(const char* bytes, int n) override;

  // The TCP connection to the first hop is up (already during a proxy or
  // TLS handshake).
  bool IsConnected() const { return proxy_.IsConnected(); }
  // TLS is established: what is sent is encrypted.
  bool IsSecure() const { return session_ && session_->State() == TTlsSession::TState::kOpen; }

 private:
  bool Tls() const { return session_ != nullptr; }
  void OnSocketConnected(TStreamSocket&) override;
  void OnSocketClosed(TStreamSocket&) override;
  void OnSocketResolved(TStreamSocket&) override;
  void OnSocketData(TStreamSocket&) override;
  void OnSocketWritable(TStreamSocket&) override;
  void OnSocketError(TStreamSocket&, int kind, const std::string& text) override;

  // Feeds what the proxy received to TLS and reports what follows.
  void Decrypt();
  // Hands the encrypted output to the proxy, as much as it takes.
  void FlushOutput();
  // By value: the text may be the session's own, which closing destroys.
  void Fail(std::string text);

  IEventLoop& loop_;
  TSocketListener* listener_ = nullptr;
  TProxySocket proxy_;
  std::unique_ptr<TTlsSession> session_;
  TByteBuffer plain_;
  // Send refused bytes for want of room: `writable` is owed.
  bool send_blocked_ = false;
  // Renewed by Connect and Abort, so a report never continues into the
  // next connection.
  TLifeGuard guard_;
};

}  // namespace zeph
