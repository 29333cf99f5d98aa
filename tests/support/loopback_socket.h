#pragma once

#include <cstddef>

namespace zeph::test {

// A port of 127.0.0.1 that was free a moment ago: where nothing listens (a
// refused connection), or a first choice for a server that checks it got
// the port (TChildProcess::StartListening).
int FreeLoopbackPort();

// The system's socket calls of the scripted loopback peer, written straight
// on the system's own interface so that the peer shares no code with the
// socket layer it tests. Descriptors are non-blocking.
namespace loopback {

// A TCP socket bound to 127.0.0.1:port (0: any free port); -1 on failure.
int BindLoopback(int port);
// The same on every local address (0.0.0.0:port), without address reuse.
int BindEveryAddress(int port);
// A socket connected to 127.0.0.1:port, the connection made before it
// returns; -1 when refused.
int ConnectLoopback(int port);
int BoundPort(int fd);
void Listen(int fd);
// The next waiting connection, its writes not delayed; -1 when none waits.
int Accept(int listen_fd, int* peer_port);
// Bytes moved, 0 when the other end has closed (receive only), kWouldBlock
// when nothing can move now, or -2 on a failure.
inline constexpr long kWouldBlock = -1;
long Receive(int fd, char* buffer, size_t size);
long Send(int fd, const char* bytes, size_t size);
// Waits at most timeout_ms for room to write.
void WaitWritable(int fd, int timeout_ms);
void Close(int fd);

}  // namespace loopback
}  // namespace zeph::test
