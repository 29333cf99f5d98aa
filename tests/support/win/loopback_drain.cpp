#include "support/loopback_peer.h"

#include <winsock2.h>

namespace zeph::test {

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
