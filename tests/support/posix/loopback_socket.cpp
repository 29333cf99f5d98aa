#include "support/loopback_socket.h"
#include "support/socket_buffers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace zeph::test {
namespace loopback {
namespace {

sockaddr_in Address(uint32_t address, int port) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(address);
  at.sin_port = htons(static_cast<uint16_t>(port));
  return at;
}

int Bind(uint32_t address, int port, bool reuse) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int on = 1;
  if (reuse) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in at = Address(address, port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int BindLoopback(int port) { return Bind(INADDR_LOOPBACK, port, true); }
int BindEveryAddress(int port) { return Bind(INADDR_ANY, port, false); }

int ConnectLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at = Address(INADDR_LOOPBACK, port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, O_NONBLOCK);
  return fd;
}

int BoundPort(int fd) {
  sockaddr_in at{};
  socklen_t length = sizeof at;
  getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
  return ntohs(at.sin_port);
}

void Listen(int fd) { listen(fd, 8); }

int Accept(int listen_fd, int* peer_port) {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  int fd = accept4(listen_fd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return -1;
  *peer_port = ntohs(from.sin_port);
  // Each scripted line goes out at once: a small write must not wait for
  // the acknowledgement of the one before, or the unit sees it late.
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

long Receive(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t n = recv(fd, buffer, size, 0);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    return errno == EAGAIN ? kWouldBlock : -2;
  }
}

long Send(int fd, const char* bytes, size_t size) {
  ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
  if (n >= 0) return n;
  return errno == EAGAIN ? kWouldBlock : -2;
}

void WaitWritable(int fd, int timeout_ms) {
  pollfd p{fd, POLLOUT, 0};
  poll(&p, 1, timeout_ms);
}

// The window the other end last advertised; zero once it holds all it
// will take without reading.
uint32_t PeerWindow(int fd) {
  tcp_info info{};
  socklen_t length = sizeof info;
  return getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? info.tcpi_snd_wnd : UINT32_MAX;
}

bool FillSendBuffer(int fd) {
  int small = 4096;
  if (setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small) != 0) return false;
  std::string junk(65536, 'j');
  // A buffer found full for a moment is not enough: on a busy machine the
  // kernel may still pass queued bytes on, and the way out drains. It
  // stays full once the other end has shut its window.
  for (int round = 0; round < 500; ++round) {
    while (Send(fd, junk.data(), junk.size()) > 0) {
    }
    if (PeerWindow(fd) == 0) return true;
    pollfd out{fd, POLLOUT, 0};
    poll(&out, 1, 20);
  }
  return false;
}

long UnreadBytes(int fd) {
  int unread = 0;
  return ioctl(fd, FIONREAD, &unread) == 0 ? unread : -1;
}

void Close(int fd) { close(fd); }

}  // namespace loopback
}  // namespace zeph::test
