/*
 * Waits on a list of descriptors with poll and writes back which ones became readable, writable or
 * failed, keeping the list's order. An eventfd serves as a wake descriptor: writing to it makes it
 * readable, so a wait that watches it returns, and draining it resets it.
 */
#include "platform/readiness.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace zeph {

bool WaitForReadiness(std::vector<TReadiness>& descriptors, int timeout_ms) {
  std::vector<pollfd> fds;
  fds.reserve(descriptors.size());
  for (const TReadiness& d : descriptors)
    fds.push_back(pollfd{d.fd, static_cast<short>((d.read ? POLLIN : 0) | (d.write ? POLLOUT : 0)), 0});
  // On timeout (0) or error false is returned and the flags in descriptors are left as they were.
  if (poll(fds.data(), fds.size(), timeout_ms) <= 0) return false;
  for (size_t i = 0; i < fds.size(); ++i) {
    descriptors[i].readable = fds[i].revents & POLLIN;
    descriptors[i].writable = fds[i].revents & POLLOUT;
    descriptors[i].failed = fds[i].revents & (POLLERR | POLLHUP | POLLNVAL);
  }
  return true;
}

int CreateWakeDescriptor() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void CloseWakeDescriptor(int fd) {
  if (fd >= 0) close(fd);
}

void WakeDescriptor(int fd) {
  uint64_t one = 1;
  // Each write adds 1 to the counter, so several wakes before a drain show as one readable state.
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

void DrainWakeDescriptor(int fd) {
  uint64_t count;
  // A single read resets the counter to zero; when nothing is pending the non-blocking read just
  // fails.
  [[maybe_unused]] ssize_t n = read(fd, &count, sizeof count);
}

}  // namespace zeph
