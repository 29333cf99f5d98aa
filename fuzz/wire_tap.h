#pragma once

// A listening socket of the fuzzing process that units connect to, so that
// every byte a unit sends in answer to hostile input can be read back and
// checked: the stream must be whole lines of at most 510 bytes, each ended
// by CR LF, with no CR, LF or NUL inside (peer text that slipped through
// would end a line early and run as a command of its own). Connections
// live for one input only.
//
// Whatever connects to the tap's port reaches it over a socket pair made at
// its connect: no handshake, no network stack and no waiting for TCP
// acknowledgements per input (they cost more than most inputs), and nothing
// else is reached. A unit connects with Connect; the targets that test the
// socket itself (TLS, SOCKS) connect it themselves and take the tap's end
// with Accept.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/unit.h"
#include "platform/net_stand_ins.h"
#include "platform/poll_loop.h"

namespace zeph::fuzz {

class TWireTap {
 public:
  static TWireTap& Instance() {
    static TWireTap tap;
    return tap;
  }
  int Port() const { return port_; }

  // Connects the unit here and runs the loop until its registration is on
  // the way; false when that did not happen.
  bool Connect(TUnit& unit, TPollLoop& loop) {
    unit.Config().hostname = "127.0.0.1";
    unit.Config().port = port_;
    unit.Connect();
    return loop.RunUntil([&] { return unit.State() != TUnitState::Connecting; }, 1000) &&
           unit.State() != TUnitState::Idle;
  }

  // Reads what every connection made during the input sent, checks it,
  // and resets the connections so that nothing lingers.
  void CheckAndClose() {
    for (int fd : paired_) {
      CheckStream(ReadAll(fd));
      close(fd);
    }
    paired_.clear();
  }

  // The tap's end of the next connection made here, once the loop has made
  // it; -1 when none comes. The caller talks on it and ends it with Close.
  int Accept(TPollLoop& loop) {
    if (!loop.RunUntil([&] { return !paired_.empty(); }, 1000)) return -1;
    int fd = paired_.back();
    paired_.pop_back();
    return fd;
  }
  // Runs the loop until the client's side has every byte sent to it on
  // this connection, then one more turn so that it has handled them.
  static void Deliver(TPollLoop& loop, int fd) {
    loop.RunUntil(
        [&] {
          int unacknowledged = 0;
          return ioctl(fd, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0;
        },
        1000);
    loop.RunOnce(0);
  }
  // Ends the tap's side of a connection: the other side reads its end.
  static void Close(int fd) { close(fd); }
  static std::string ReadAll(int fd) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
  }

 private:
  // The port is the tap's own, held by a listening socket, though every
  // connection to it is paired in process.
  TWireTap() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&at), length) != 0 || listen(listen_fd_, 64) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
      abort();
    port_ = ntohs(at.sin_port);
    net::SetConnectFunction(&ConnectInProcess);
  }

  // The connect of a unit: one end of a new socket pair takes the place of
  // its socket, the tap keeps the other.
  static int ConnectInProcess(int fd, const net::TNetAddress& address, uint16_t port) {
    constexpr int kConnectionRefused = 10061;
    TWireTap& tap = Instance();
    if (address.Ipv4() != htonl(INADDR_LOOPBACK) || port != tap.port_) return kConnectionRefused;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0 ||
        dup3(ends[0], fd, O_CLOEXEC) < 0)
      abort();
    close(ends[0]);
    tap.paired_.push_back(ends[1]);
    return 0;
  }

  // A line cut short at the end of what arrived counts as far as it goes.
  static void CheckStream(std::string_view bytes) {
    while (!bytes.empty()) {
      size_t end = bytes.find("\r\n");
      std::string_view line = bytes.substr(0, end);
      if (end == std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Our tags stand outside the 510 bytes.
      if (!line.empty() && line.front() == '@') line.remove_prefix(std::min(line.size(), line.find(' ') + 1));
      if (line.size() > 510 || line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) abort();
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 2);
    }
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::vector<int> paired_;  // the tap's ends of this input's socket pairs
};

}  // namespace zeph::fuzz
