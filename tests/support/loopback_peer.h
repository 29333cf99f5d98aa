#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/poll_loop.h"
#include "settings/server_config.h"
#include "support/tls_server_end.h"
#include "support/fake_host_lookup.h"
#include "support/loopback_socket.h"

namespace zeph::test {

// A scripted TCP peer on 127.0.0.1, run by the test's own loop and written
// with the system's plain socket calls so that it shares no code with what
// it tests. It
// accepts one client at a time, records what it receives and sends what
// the test tells it to.
class TLoopbackPeer {
 public:
  explicit TLoopbackPeer(TPollLoop& loop);
  ~TLoopbackPeer();
  TLoopbackPeer(const TLoopbackPeer&) = delete;
  TLoopbackPeer& operator=(const TLoopbackPeer&) = delete;

  int Port() const { return port_; }
  // A server entry that connects here, named and nicked `name`.
  TServerConfig ServerEntry(const std::string& name) const;
  bool HasClient() const { return client_ >= 0; }
  int Accepted() const { return accepted_; }
  const std::string& Received() const { return received_; }
  void ClearReceived() { received_.clear(); }
  // Runs the loop until `text` has arrived (anywhere in what was received).
  bool WaitFor(std::string_view text, int timeout_ms = 5000);
  bool WaitForClient(int timeout_ms = 5000);
  // Runs the loop until a waiting connection is accepted, the client has
  // read every byte sent to it and this peer every byte the client wrote;
  // after CloseClient, until the client has closed its end too. The barrier before a check that nothing was
  // sent or done: unlike a protocol round trip it changes no state of the
  // client. The client must be a socket of this process.
  bool Sync(int timeout_ms = 5000);

  // With TLS, the bytes are encrypted first.
  void Send(std::string_view bytes);
  // The bytes as they are, past TLS.
  void SendRaw(std::string_view bytes);
  void CloseClient();
  // From now on, the current connection and every later one, TLS with this
  // certificate (see TTlsServerEnd); Received and Send are then the plain
  // text. An empty certificate: plain again.
  void UseTls(const std::string& certificate, const std::string& key, int max_version = 0);
  // TLS of the current connection; null without.
  TTlsServerEnd* Tls() { return tls_.get(); }
  // A peer that stops reading lets the client's send buffer fill up.
  void SetReading(bool reading);
  // The client's end of the current connection (a socket of this
  // process); -1 when it is closed.
  int ClientEnd() const;
  // Called after each receipt; may Send or CloseClient.
  std::function<void(TLoopbackPeer&)> on_data;

 private:
  void Accept();
  void Read();
  // Whether the bytes of both ways have been read (the system's side).
  bool Drained() const;

  TPollLoop& loop_;
  int listen_fd_ = -1;
  int listen_watch_ = 0;
  int client_ = -1;
  int client_watch_ = 0;
  int port_ = 0;
  int accepted_ = 0;
  bool reading_ = true;
  std::string received_;
  std::string tls_certificate_;
  std::string tls_key_;
  int tls_max_version_ = 0;
  std::unique_ptr<TTlsServerEnd> tls_;
  // Of the current connection: the client's port and the bytes each way.
  int client_port_ = 0;
  uint64_t sent_total_ = 0;
  uint64_t received_total_ = 0;
};


}  // namespace zeph::test
