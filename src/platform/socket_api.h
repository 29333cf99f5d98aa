#pragma once

// The system's socket interface, for the platform layer's own sources.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>

#include "platform/net.h"

namespace zeph::net {

socklen_t FillSockaddr(const TNetAddress& address, uint16_t port, sockaddr_storage* out);
void ReadSockaddr(const sockaddr_storage& in, TNetAddress* address, uint16_t* port);
// The error of the last failed call as a Windows Sockets number; -1 when
// there is none.
int LastError();

}  // namespace zeph::net
