/*
 * Runs a single-threaded event loop over descriptor watches, repeating timers, calls posted from
 * any thread, and hooks run before each wait. Each RunOnce runs posted calls, then the hooks, then
 * waits until a descriptor is ready or the next timer is due, then runs posted calls again and
 * fires due timers. Post is the only method that locks. It also writes to the wake descriptor,
 * which is always the first entry waited on, so a sleeping wait returns. Watches, timers and hooks
 * take their ids from one counter. With a manual clock, time moves only through Advance.
 */
#include "platform/poll_loop.h"

#include <chrono>
#include <vector>

#include "platform/readiness.h"

namespace zeph {
namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

TPollLoop::TPollLoop(Clock clock) : clock_(clock) {
  wake_fd_ = CreateWakeDescriptor();
  // Wall time is the loop's clock plus this offset. SetWallTimeMs moves only the offset, so timers
  // are not affected.
  wall_offset_ = SystemMs() - NowMs();
}

TPollLoop::~TPollLoop() {
  CloseWakeDescriptor(wake_fd_);
}

int TPollLoop::AddWatch(int fd, bool read, bool write, ReadyCallback callback) {
  int id = next_id_++;
  watches_[id] = Watch{fd, read, write, std::move(callback)};
  return id;
}

void TPollLoop::UpdateWatch(int watch, bool read, bool write) {
  auto it = watches_.find(watch);
  if (it == watches_.end()) return;
  it->second.read = read;
  it->second.write = write;
}

void TPollLoop::RemoveWatch(int watch) { watches_.erase(watch); }

int TPollLoop::AddTimer(int interval_ms, Callback callback) {
  int id = next_id_++;
  // An interval of zero or less becomes 1 ms, so each firing moves the due time forward.
  int64_t interval = interval_ms > 0 ? interval_ms : 1;
  timers_[id] = Timer{interval, NowMs() + interval, std::move(callback)};
  return id;
}

void TPollLoop::RemoveTimer(int timer) { timers_.erase(timer); }

void TPollLoop::Post(Callback call) {
  {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(call));
  }
  WakeDescriptor(wake_fd_);
}

int TPollLoop::AddBeforeWait(Callback call) { return before_wait_.Add(next_id_++, std::move(call)); }

void TPollLoop::RemoveBeforeWait(int hook) { before_wait_.Remove(hook); }

int64_t TPollLoop::NowMs() const { return clock_ == Clock::Manual ? manual_now_ : SteadyMs(); }

int64_t TPollLoop::WallTimeMs() const { return NowMs() + wall_offset_; }

void TPollLoop::SetWallTimeMs(int64_t wall_ms) { wall_offset_ = wall_ms - NowMs(); }

void TPollLoop::RunPosted() {
  for (;;) {
    Callback call;
    {
      std::lock_guard lock(posted_mutex_);
      if (posted_.empty()) return;
      // Calls are taken one at a time and the lock is released before each runs. A call may
      // therefore Post, and what it posts runs in the same pass.
      call = std::move(posted_.front());
      posted_.pop_front();
    }
    call();
  }
}

// Fires the earliest timer due at or before `until`; ties go to the older
// timer. Returns false when none is due.
bool TPollLoop::FireNextTimer(int64_t until) {
  auto next = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.due <= until && (next == timers_.end() || it->second.due < next->second.due))
      next = it;
  }
  if (next == timers_.end()) return false;
  // The manual clock jumps to the timer's due time, so NowMs inside the callback reads that
  // moment.
  if (clock_ == Clock::Manual && next->second.due > manual_now_) manual_now_ = next->second.due;
  // The next due time counts from the old due time, not from now. For example, with interval 100,
  // due 1000 and now 1350, the timer fires four times in one pass (due 1000, 1100, 1200 and 1300).
  next->second.due += next->second.interval;
  // The callback is copied because it may remove its own timer.
  Callback callback = next->second.callback;  // the timer may be removed by its own call
  callback();
  return true;
}

void TPollLoop::Advance(int64_t ms) {
  // For example, with manual_now_ 0, Advance(250) and a 100 ms timer due at 100, the timer fires
  // at 100 and 200, and the clock then stands at 250.
  int64_t target = manual_now_ + ms;
  RunPosted();
  while (FireNextTimer(target)) RunPosted();
  manual_now_ = target;
  RunPosted();
}

int TPollLoop::NextTimerWaitMs(int timeout_ms) const {
  // With a manual clock, timers do not shorten the wait, since they fire only in Advance.
  if (clock_ == Clock::Manual) return timeout_ms;
  int64_t now = NowMs();
  // A negative timeout, meaning wait without end, becomes INT32_MAX. It is then cut to the nearest
  // due time, or 0 when a timer is overdue.
  int64_t wait = timeout_ms < 0 ? INT32_MAX : timeout_ms;
  for (const auto& [id, timer] : timers_) wait = std::min(wait, std::max<int64_t>(0, timer.due - now));
  return static_cast<int>(wait);
}

void TPollLoop::DispatchReadiness(int timeout_ms) {
  std::vector<TReadiness> sockets;
  std::vector<int> ids;
  // The wake descriptor goes first, with id 0, so `ids` stays parallel to `sockets`.
  sockets.push_back(TReadiness{wake_fd_, true, false});
  ids.push_back(0);
  for (const auto& [id, w] : watches_) {
    // A watch that wants neither reading nor writing is not waited on.
    if (!w.read && !w.write) continue;
    sockets.push_back(TReadiness{w.fd, w.read, w.write});
    ids.push_back(id);
  }
  if (!WaitForReadiness(sockets, timeout_ms)) return;
  if (sockets[0].readable) DrainWakeDescriptor(wake_fd_);
  for (size_t i = 1; i < sockets.size(); ++i) {
    const TReadiness& ready = sockets[i];
    auto it = watches_.find(ids[i]);
    // An earlier callback in this pass may have removed this watch or reused its id for another
    // descriptor.
    if (it == watches_.end() || it->second.fd != ready.fd) continue;  // removed meanwhile
    // A failure is reported on each side the watch wants, so the owner's read or write runs and
    // sees the error.
    bool readable = (ready.readable || ready.failed) && it->second.read;
    bool writable = (ready.writable || ready.failed) && it->second.write;
    if (!readable && !writable) continue;
    ReadyCallback callback = it->second.callback;  // may be removed by its own call
    callback(readable, writable);
  }
}

void TPollLoop::RunOnce(int timeout_ms) {
  RunPosted();
  before_wait_.RunAll();
  DispatchReadiness(NextTimerWaitMs(timeout_ms));
  RunPosted();
  // Only the real clock fires timers here; a manual clock fires them in Advance.
  if (clock_ == Clock::Real) {
    int64_t now = NowMs();
    while (FireNextTimer(now)) RunPosted();
  }
}

bool TPollLoop::RunUntil(const std::function<bool()>& done, int timeout_ms) {
  int64_t deadline = SteadyMs() + timeout_ms;
  while (!done()) {
    int64_t left = deadline - SteadyMs();
    if (left <= 0) return done();
    // The wait is at most 20 ms, so `done` is checked again often.
    RunOnce(static_cast<int>(std::min<int64_t>(left, 20)));
  }
  return true;
}

void TPollLoop::Run() {
  // `quit_` is reset so Run can be called again after a quit.
  quit_ = false;
  while (!quit_) RunOnce(-1);
}

}  // namespace zeph
