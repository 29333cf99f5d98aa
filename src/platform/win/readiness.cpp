#include "platform/readiness.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// Sockets only: WSAPoll does not wait for files or pipes. The wake
// descriptor is a UDP socket on the loopback address that sends to itself.
namespace zeph {

bool WaitForReadiness(std::vector<TReadiness>& descriptors, int timeout_ms) {
  std::vector<WSAPOLLFD> fds;
  fds.reserve(descriptors.size());
  for (const TReadiness& d : descriptors) {
    short events = static_cast<short>((d.read ? POLLRDNORM : 0) | (d.write ? POLLWRNORM : 0));
    fds.push_back(WSAPOLLFD{static_cast<SOCKET>(d.fd < 0 ? INVALID_SOCKET : d.fd), events, 0});
  }
  if (WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeout_ms) <= 0) return false;
  for (size_t i = 0; i < fds.size(); ++i) {
    descriptors[i].readable = fds[i].revents & POLLRDNORM;
    descriptors[i].writable = fds[i].revents & POLLWRNORM;
    descriptors[i].failed = fds[i].revents & (POLLERR | POLLHUP | POLLNVAL);
  }
  return true;
}

int CreateWakeDescriptor() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);  // counted: the loop may come before the socket library
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return -1;
  sockaddr_in self{};
  self.sin_family = AF_INET;
  self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof self;
  u_long non_blocking = 1;
  if (bind(s, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&self), &length) != 0 ||
      connect(s, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 || ioctlsocket(s, FIONBIO, &non_blocking) != 0) {
    closesocket(s);
    return -1;
  }
  return static_cast<int>(s);
}

void CloseWakeDescriptor(int fd) {
  if (fd >= 0) closesocket(static_cast<SOCKET>(fd));
}

void WakeDescriptor(int fd) {
  char byte = 1;
  send(static_cast<SOCKET>(fd), &byte, 1, 0);
}

void DrainWakeDescriptor(int fd) {
  char bytes[64];
  while (recv(static_cast<SOCKET>(fd), bytes, sizeof bytes, 0) > 0) {
  }
}

}  // namespace zeph
