/*
 * Converts between TNetAddress and the system's socket address structures and wraps socket calls,
 * each returning 0 or LastError(). A TNetAddress holds IPv4 in its first four bytes in network
 * order and IPv6 in all sixteen. StartConnect calls connect through an atomic function pointer,
 * which SetConnectFunction can replace.
 */
#include "platform/net.h"

#include <atomic>
#include <cstring>

#include "platform/net_stand_ins.h"
#include "platform/socket_api.h"

namespace zeph::net {

// ---- what both systems share ----

socklen_t FillSockaddr(const TNetAddress& address, uint16_t port, sockaddr_storage* out) {
  // Zeroing clears padding and the IPv6 flow and scope fields.
  std::memset(out, 0, sizeof *out);
  if (address.family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(out);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    std::memcpy(&in6->sin6_addr, address.bytes, 16);
    // The length returned matches the structure filled, so bind and connect read only that much.
    return sizeof *in6;
  }
  auto* in4 = reinterpret_cast<sockaddr_in*>(out);
  in4->sin_family = AF_INET;
  in4->sin_port = htons(port);
  in4->sin_addr.s_addr = address.Ipv4();
  return sizeof *in4;
}

void ReadSockaddr(const sockaddr_storage& in, TNetAddress* address, uint16_t* port) {
  // Anything other than AF_INET6 is read as IPv4.
  if (in.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&in);
    address->family = AF_INET6;
    std::memcpy(address->bytes, &in6->sin6_addr, 16);
    *port = ntohs(in6->sin6_port);
  } else {
    const auto* in4 = reinterpret_cast<const sockaddr_in*>(&in);
    *address = TNetAddress::FromIpv4(in4->sin_addr.s_addr);
    *port = ntohs(in4->sin_port);
  }
}

TNetAddress TNetAddress::FromIpv4(uint32_t network_order) {
  TNetAddress a;
  a.family = AF_INET;
  std::memcpy(a.bytes, &network_order, 4);
  return a;
}

bool TNetAddress::IsIpv4() const { return family == AF_INET; }

uint32_t TNetAddress::Ipv4() const {
  if (family != AF_INET) return 0;
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

std::string TNetAddress::ToText() const {
  char text[INET6_ADDRSTRLEN] = "";
  // The text stays empty when the family is 0 or when inet_ntop fails.
  if (family == AF_INET || family == AF_INET6) inet_ntop(family, bytes, text, sizeof text);
  return text;
}

namespace {

int SystemConnect(int fd, const TNetAddress& address, uint16_t port) {
  sockaddr_storage to;
  socklen_t length = FillSockaddr(address, port, &to);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), length) == 0) return 0;
  return LastError();
}

// The pointer is atomic so a replacement set on one thread is seen by StartConnect on another.
std::atomic<TConnectFunction> connect_function{&SystemConnect};

}  // namespace

void SetConnectFunction(TConnectFunction connect) { connect_function = connect ? connect : &SystemConnect; }

int StartConnect(int fd, const TNetAddress& address, uint16_t port) { return connect_function.load()(fd, address, port); }

int DisableSendDelay(int fd) {
  int on = 1;
  // The option value is passed as const char* to match the Windows Sockets signature.
  return setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) == 0 ? 0
                                                                                                      : LastError();
}

int BindSocket(int fd, const TNetAddress& address, uint16_t port) {
  sockaddr_storage at;
  socklen_t length = FillSockaddr(address, port, &at);
  return bind(fd, reinterpret_cast<sockaddr*>(&at), length) == 0 ? 0 : LastError();
}

int ListenSocket(int fd, int backlog) { return listen(fd, backlog) == 0 ? 0 : LastError(); }

bool LocalAddress(int fd, TNetAddress* address, uint16_t* port) {
  sockaddr_storage at{};
  socklen_t length = sizeof at;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) return false;
  ReadSockaddr(at, address, port);
  return true;
}

bool ParseIpv6(const std::string& text, TNetAddress* address) {
  in6_addr a{};
  if (inet_pton(AF_INET6, text.c_str(), &a) != 1) return false;
  address->family = AF_INET6;
  std::memcpy(address->bytes, &a, 16);
  return true;
}

std::string LocalHostName() {
  char name[260] = "";
  // Passing one byte less than the buffer leaves the last byte zero, so a truncated name is still
  // terminated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace zeph::net
