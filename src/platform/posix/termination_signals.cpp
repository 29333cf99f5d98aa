/*
 * Turns SIGINT and SIGTERM into event-loop callbacks through a pipe: the handler only writes a
 * byte to it, the loop watches the read end, and Drain empties the pipe and calls on_signal once
 * per batch. The pipe is shared by all instances, made once and never closed.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zeph {
namespace {

// One program, one pair of signal handlers.
int signal_pipe[2] = {-1, -1};

void OnSignal(int) {
  // errno is saved and restored because the handler's write could change it under the code the
  // signal interrupted.
  int saved = errno;
  char byte = 1;
  [[maybe_unused]] ssize_t n = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

TTerminationSignals::TTerminationSignals(IEventLoop& loop, std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)), watch_(loop) {
  // When the pipe cannot be made, no handler is installed.
  if (signal_pipe[0] < 0 && pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  watch_.Watch(signal_pipe[0], true, false, [this](bool, bool) { Drain(); });
}

TTerminationSignals::~TTerminationSignals() {
  // Default handling comes back, so a later signal ends the program; the pipe stays open for the
  // next instance.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

void TTerminationSignals::Drain() {
  char bytes[16];
  bool any = false;
  while (read(signal_pipe[0], bytes, sizeof bytes) > 0) any = true;
  // The non-blocking pipe lets the loop stop once it is empty, so several signals since the last
  // drain give one call.
  if (any && on_signal_) on_signal_();
}

}  // namespace zeph
