#include "support/loopback_peer.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace zeph::test {
namespace {

// The port at the other end of an IPv4 socket; 0 for anything else.
int PeerPort(int fd) {
  sockaddr_in at{};
  socklen_t length = sizeof at;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0 || at.sin_family != AF_INET) return 0;
  return ntohs(at.sin_port);
}

// Bytes the application at this end has read from the socket, and bytes it
// has written to it (sent or still queued). The SYN of a connection we
// opened counts as one acknowledged byte.
uint64_t BytesRead(int fd) {
  tcp_info info{};
  socklen_t length = sizeof info;
  int unread = 0;
  if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || ioctl(fd, SIOCINQ, &unread) != 0) return 0;
  return info.tcpi_bytes_received - static_cast<uint64_t>(unread);
}

uint64_t BytesWrittenByConnector(int fd) {
  tcp_info info{};
  socklen_t length = sizeof info;
  int unacknowledged = 0;
  if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || ioctl(fd, SIOCOUTQ, &unacknowledged) != 0)
    return 0;
  return info.tcpi_bytes_acked + static_cast<uint64_t>(unacknowledged) - 1;
}

// The client's end of a connection to `server_port` from `client_port`, a
// socket of this process; -1 when it is closed.
int FindClientSocket(int client_port, int server_port) {
  if (client_port == 0) return -1;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in at{};
    socklen_t length = sizeof at;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0 || at.sin_family != AF_INET) continue;
    if (ntohs(at.sin_port) == client_port && PeerPort(fd) == server_port) return fd;
  }
  return -1;
}

}  // namespace

int TLoopbackPeer::ClientEnd() const { return FindClientSocket(client_port_, port_); }

// Checked in the order the bytes travel, so that nothing can move from a
// place not yet looked at to one already looked at.
bool TLoopbackPeer::Drained() const {
  pollfd waiting{listen_fd_, POLLIN, 0};
  if (poll(&waiting, 1, 0) > 0) return false;  // a connection to accept first
  int client = FindClientSocket(client_port_, port_);
  if (client_ < 0) return client < 0;
  if (client < 0) return false;  // closed there: we have yet to read the end
  if (BytesRead(client) != sent_total_) return false;
  return !reading_ || BytesWrittenByConnector(client) == received_total_;
}

}  // namespace zeph::test
