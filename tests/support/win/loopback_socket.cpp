/*
 * Winsock versions of the scripted peer's socket calls, passing SOCKET handles around as int
 * descriptors. Every socket this file hands out is non-blocking. Receive and Send report a byte
 * count, kWouldBlock when the call would have to wait, or -2 for any other error.
 */
#include "support/loopback_socket.h"
#include "support/socket_buffers.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <string>

namespace zeph::test {
namespace loopback {
namespace {

void MakeNonBlocking(SOCKET s) {
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
}

// For example, recv returning -1 with WSAEWOULDBLOCK gives kWouldBlock, and any other error gives
// -2. A 0 from recv, the peer having closed, passes through unchanged.
long Result(int n) {
  if (n >= 0) return n;
  return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : -2;
}

sockaddr_in Address(uint32_t address, int port) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(address);
  at.sin_port = htons(static_cast<uint16_t>(port));
  return at;
}

// No SO_REUSEADDR: on Windows it would let this socket take over a port
// that another one listens on.
int Bind(uint32_t address, int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return -1;
  MakeNonBlocking(s);
  sockaddr_in at = Address(address, port);
  if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    closesocket(s);
    return -1;
  }
  return static_cast<int>(s);
}

}  // namespace

int BindLoopback(int port) { return Bind(INADDR_LOOPBACK, port); }
int BindEveryAddress(int port) { return Bind(INADDR_ANY, port); }

// The connect runs while the socket still blocks, so it returns only once the connection is made
// or refused; after that the socket is switched to non-blocking.
int ConnectLoopback(int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return -1;
  sockaddr_in at = Address(INADDR_LOOPBACK, port);
  if (connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    closesocket(s);
    return -1;
  }
  MakeNonBlocking(s);
  return static_cast<int>(s);
}

// The result of getsockname is not checked; on failure the zeroed address gives port 0.
int BoundPort(int fd) {
  sockaddr_in at{};
  int length = sizeof at;
  getsockname(static_cast<SOCKET>(fd), reinterpret_cast<sockaddr*>(&at), &length);
  return ntohs(at.sin_port);
}

// Listens with a backlog of 8 connections.
void Listen(int fd) { listen(static_cast<SOCKET>(fd), 8); }

int Accept(int listen_fd, int* peer_port) {
  sockaddr_in from{};
  int length = sizeof from;
  SOCKET s = accept(static_cast<SOCKET>(listen_fd), reinterpret_cast<sockaddr*>(&from), &length);
  if (s == INVALID_SOCKET) return -1;
  MakeNonBlocking(s);
  *peer_port = ntohs(from.sin_port);
  // Each scripted line goes out at once, as on the other systems.
  BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  return static_cast<int>(s);
}

long Receive(int fd, char* buffer, size_t size) {
  return Result(recv(static_cast<SOCKET>(fd), buffer, static_cast<int>(size), 0));
}

long Send(int fd, const char* bytes, size_t size) {
  return Result(send(static_cast<SOCKET>(fd), bytes, static_cast<int>(size), 0));
}

void WaitWritable(int fd, int timeout_ms) {
  WSAPOLLFD p{static_cast<SOCKET>(fd), POLLWRNORM, 0};
  WSAPoll(&p, 1, timeout_ms);
}

// Shrinks the send buffer to 4096 bytes, then sends 64 KiB chunks until a send no longer takes any
// bytes. The outer loop waits up to 50 ms for room again, so it ends only after 50 ms with nowhere
// to write.
bool FillSendBuffer(int fd) {
  int small = 4096;
  if (setsockopt(static_cast<SOCKET>(fd), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small),
                 sizeof small) != 0)
    return false;
  std::string junk(65536, 'j');
  for (WSAPOLLFD out{static_cast<SOCKET>(fd), POLLWRNORM, 0}; WSAPoll(&out, 1, 50) > 0;) {
    while (Send(fd, junk.data(), junk.size()) > 0) {
    }
  }
  return true;
}

long UnreadBytes(int fd) {
  u_long unread = 0;
  // The FIONREAD count, or -1 if the query fails.
  return ioctlsocket(static_cast<SOCKET>(fd), FIONREAD, &unread) == 0 ? static_cast<long>(unread) : -1;
}

void Close(int fd) { closesocket(static_cast<SOCKET>(fd)); }

}  // namespace loopback
}  // namespace zeph::test
