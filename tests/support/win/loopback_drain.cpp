#include "support/loopback_peer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace zeph::test {
namespace {

// The port an IPv4 socket is bound to (`local`) or connected to; 0 for
// anything else, such as a handle that is no socket.
int SocketPort(SOCKET s, bool local) {
  sockaddr_in at{};
  int length = sizeof at;
  int result = local ? getsockname(s, reinterpret_cast<sockaddr*>(&at), &length)
                     : getpeername(s, reinterpret_cast<sockaddr*>(&at), &length);
  return result == 0 && at.sin_family == AF_INET ? ntohs(at.sin_port) : 0;
}

}  // namespace

// Windows lists no sockets of a process, but a socket is a handle, and
// handles are small multiples of four: the client's end is the one bound
// to its port and connected to ours.
int TLoopbackPeer::ClientEnd() const {
  if (client_port_ == 0) return -1;
  for (int handle = 4; handle < 0x10000; handle += 4) {
    SOCKET s = static_cast<SOCKET>(handle);
    if (SocketPort(s, true) == client_port_ && SocketPort(s, false) == port_) return handle;
  }
  return -1;
}

// Windows shows one process no counters of the bytes another socket has
// read, so this end checks only its own side: no connection waiting and
// nothing unread here. What the client reads and writes happens on the
// same loop, which Sync runs before it asks.
bool TLoopbackPeer::Drained() const {
  WSAPOLLFD waiting{static_cast<SOCKET>(listen_fd_), POLLRDNORM, 0};
  if (WSAPoll(&waiting, 1, 0) > 0) return false;
  if (client_ < 0) return true;
  u_long unread = 0;
  return ioctlsocket(static_cast<SOCKET>(client_), FIONREAD, &unread) == 0 && (unread == 0 || !reading_);
}

}  // namespace zeph::test
