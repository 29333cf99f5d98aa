/*
 * Puts the POSIX socket calls behind a Windows-style error scheme: every failure is turned from
 * errno into a Windows Sockets number, so callers test one set of codes on every platform. Sockets
 * are made non-blocking and close-on-exec, calls cut short by a signal are retried, and SIGPIPE is
 * kept from ending the process both by ignoring it and by sending with MSG_NOSIGNAL.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net.h"
#include "platform/socket_api.h"

namespace zeph::net {
namespace {

// Maps an errno value to the Windows Sockets number; -1 when there is none.
int ErrorFromErrno(int err) {
  // Several errno values can share one number, as EACCES and EPERM do; any value not listed, errno
  // 0 included, gives -1.
  switch (err) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    case EAGAIN: return kErrorWouldBlock;  // EWOULDBLOCK is the same value
    // A non-blocking connect under way; Windows calls this "would block".
    case EINPROGRESS: return kErrorWouldBlock;
    case EALREADY: return kErrorAlready;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    // Writing to a connection the peer has reset: Windows reports a reset.
    case ECONNRESET: case EPIPE: return kErrorConnectionReset;
    case ENOBUFS: case ENOMEM: return kErrorNoBuffers;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return -1;
  }
}

}  // namespace

int LastError() {
  // Reads errno at once, so it must be called right after the failing call, before anything else
  // can change errno.
  int code = ErrorFromErrno(errno);
  return code != 0 ? code : -1;
}

bool InitSocketLibrary() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Ignoring SIGPIPE for the whole process makes a write to a closed socket fail with EPIPE
  // instead of ending the program; false only when sigaction fails.
  return sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

int CreateStreamSocket(int family, int* error) {
  // Any family other than AF_INET6 gets an IPv4 socket.
  int fd = socket(family == AF_INET6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // error is only written on failure, so on success it keeps whatever the caller put in it.
  if (fd < 0) *error = LastError();
  return fd;
}

int AcceptConnection(int listen_fd, TNetAddress* peer, uint16_t* peer_port, int* error) {
  sockaddr_storage from{};
  socklen_t length = sizeof from;
  // accept4 sets the flags on the new socket itself, since it does not take them from the
  // listening one.
  int fd = accept4(listen_fd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    *error = LastError();
    return -1;
  }
  // The sender's address is handed to ReadSockaddr together with peer and peer_port.
  ReadSockaddr(from, peer, peer_port);
  return fd;
}

int PendingError(int fd) {
  int err = 0;
  socklen_t length = sizeof err;
  // SO_ERROR reads and clears the socket's pending error, as a non-blocking connect leaves it once
  // the socket reports writable.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0) return LastError();
  if (err == 0) return 0;
  // 0 means no error; an errno with no mapping gives -1.
  int code = ErrorFromErrno(err);
  return code != 0 ? code : -1;
}

// 0 on success, otherwise the mapped error.
int EnableAddressReuse(int fd) {
  int on = 1;
  return setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 ? 0 : LastError();
}

long ReceiveBytes(int fd, char* buffer, size_t size, int* error) {
  ssize_t n;
  do {
    n = recv(fd, buffer, size, 0);
  } while (n < 0 && errno == EINTR);
  // 0 is an orderly close by the peer, and with no data waiting the non-blocking socket reports
  // kErrorWouldBlock.
  if (n < 0) *error = LastError();
  return n;
}

long SendBytes(int fd, const char* data, size_t size, int* error) {
  ssize_t n;
  do {
    // MSG_NOSIGNAL keeps SIGPIPE away even before InitSocketLibrary runs; fewer bytes than size
    // may be sent, and the caller sends the rest.
    n = send(fd, data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) *error = LastError();
  return n;
}

void ShutdownAndClose(int fd) {
  if (fd < 0) return;
  // Shutting down both directions before close ends the connection at once for the peer; a
  // negative fd is skipped.
  shutdown(fd, SHUT_RDWR);
  close(fd);
}

bool ParseIpv4(const std::string& text, uint32_t* network_order) {
  in_addr a{};
  if (text.empty() || inet_aton(text.c_str(), &a) == 0) return false;
  *network_order = a.s_addr;
  return true;
}

}  // namespace zeph::net
