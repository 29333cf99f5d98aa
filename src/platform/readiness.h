#pragma once

#include <vector>

// What the event loop asks of the system: wait until sockets are ready, and
// a descriptor another thread can wake the wait with.
namespace zeph {

struct TReadiness {
  int fd;
  bool read;   // wanted
  bool write;  // wanted
  bool readable = false;
  bool writable = false;
  bool failed = false;  // an error or a hang-up: every wanted side reports
};

// Waits at most timeout_ms (-1: without a limit) until one of the
// descriptors is ready, and fills in what each is ready for. False when
// none became ready.
bool WaitForReadiness(std::vector<TReadiness>& descriptors, int timeout_ms);

// -1 when none can be made; the loop then still works but wakes only at
// its timers.
int CreateWakeDescriptor();
void CloseWakeDescriptor(int fd);
// Safe from any thread.
void WakeDescriptor(int fd);
void DrainWakeDescriptor(int fd);

}  // namespace zeph
