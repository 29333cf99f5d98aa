/*
 * Finds a free port by binding to port 0, reading it, closing.
 */
#include "support/loopback_socket.h"

namespace zeph::test {

int FreeLoopbackPort() {
  int fd = loopback::BindLoopback(0);
  int port = loopback::BoundPort(fd);
  loopback::Close(fd);
  return port;
}

}  // namespace zeph::test
