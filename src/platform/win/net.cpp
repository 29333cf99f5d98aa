#include <algorithm>

#include "platform/net.h"
#include "platform/socket_api.h"

// Windows Sockets already speaks the error numbers the program reports.
namespace zeph::net {
namespace {

SOCKET Handle(int fd) { return static_cast<SOCKET>(fd); }

bool MakeNonBlocking(SOCKET s) {
  u_long on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

}  // namespace

int LastError() {
  int code = WSAGetLastError();
  return code != 0 ? code : -1;
}

bool InitSocketLibrary() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

// Socket handles are small numbers in practice, so they travel as int like
// descriptors elsewhere.
int CreateStreamSocket(int family, int* error) {
  SOCKET s = WSASocketW(family == AF_INET6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) {
    *error = LastError();
    return -1;
  }
  if (!MakeNonBlocking(s)) {
    *error = LastError();
    closesocket(s);
    return -1;
  }
  return static_cast<int>(s);
}

int AcceptConnection(int listen_fd, TNetAddress* peer, uint16_t* peer_port, int* error) {
  sockaddr_storage from{};
  int length = sizeof from;
  SOCKET s = accept(Handle(listen_fd), reinterpret_cast<sockaddr*>(&from), &length);
  if (s == INVALID_SOCKET) {
    *error = LastError();
    return -1;
  }
  MakeNonBlocking(s);  // accepted sockets take the listener's mode anyway
  ReadSockaddr(from, peer, peer_port);
  return static_cast<int>(s);
}

int PendingError(int fd) {
  int err = 0;
  int length = sizeof err;
  if (getsockopt(Handle(fd), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &length) != 0) return LastError();
  return err;
}

// Windows lets SO_REUSEADDR take over a port another program listens on;
// its own default already allows a new listener beside closing connections.
int EnableAddressReuse(int) { return 0; }

long ReceiveBytes(int fd, char* buffer, size_t size, int* error) {
  int n = recv(Handle(fd), buffer, static_cast<int>(std::min<size_t>(size, INT32_MAX)), 0);
  if (n == SOCKET_ERROR) *error = LastError();
  return n;
}

long SendBytes(int fd, const char* data, size_t size, int* error) {
  int n = send(Handle(fd), data, static_cast<int>(std::min<size_t>(size, INT32_MAX)), 0);
  if (n == SOCKET_ERROR) *error = LastError();
  return n;
}

void ShutdownAndClose(int fd) {
  if (fd < 0) return;
  shutdown(Handle(fd), SD_BOTH);
  closesocket(Handle(fd));
}

// The forms inet_aton takes ("127.1", "0x7f.1"): inet_addr reads them too,
// but answers INADDR_NONE both for an error and for 255.255.255.255.
bool ParseIpv4(const std::string& text, uint32_t* network_order) {
  if (text.empty()) return false;
  unsigned long value = inet_addr(text.c_str());
  if (value == INADDR_NONE) {
    in_addr broadcast{};
    if (inet_pton(AF_INET, text.c_str(), &broadcast) != 1) return false;
    value = broadcast.s_addr;
  }
  *network_order = static_cast<uint32_t>(value);
  return true;
}

}  // namespace zeph::net
