#include "platform/termination_signals.h"

#include <windows.h>

#include <atomic>

#include "platform/readiness.h"

// Ctrl+C, Ctrl+Break and the closing of the console as events of the loop:
// the console's handler thread only wakes a socket the loop watches.
namespace zeph {
namespace {

std::atomic<int> wake_fd{-1};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      WakeDescriptor(wake_fd.load());
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

TTerminationSignals::TTerminationSignals(IEventLoop& loop, std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)), watch_(loop) {
  if (wake_fd.load() < 0) wake_fd = CreateWakeDescriptor();
  if (wake_fd.load() < 0) return;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  watch_.Watch(wake_fd.load(), true, false, [this](bool, bool) { Drain(); });
}

TTerminationSignals::~TTerminationSignals() { SetConsoleCtrlHandler(OnConsoleEvent, FALSE); }

void TTerminationSignals::Drain() {
  DrainWakeDescriptor(wake_fd.load());
  if (on_signal_) on_signal_();
}

}  // namespace zeph
