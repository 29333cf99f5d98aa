/*
 * Exercises TPollLoop's manual clock, its timers and calls posted from another thread, and
 * THostLookup's delivery through the loop. Advance moves the loop's clock and fires the timers
 * that fall due, in time order. RunUntil runs the loop until a predicate holds, and the tests
 * treat a false result as failure. Lookups report back only through loop callbacks. The witness
 * class turns the release of a lambda's captured token into a flag, which shows when a dropped
 * callback was freed.
 */
#include "platform/poll_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/host_lookup.h"
#include "platform/net_stand_ins.h"
#include "support/fake_host_lookup.h"

namespace zeph {
namespace {

TEST(PollLoopTest, ManualClockFiresTimersInTimeOrder) {
  TPollLoop loop;
  std::vector<std::string> fired;
  TTimer fast(loop, [&] { fired.push_back("fast@" + std::to_string(loop.NowMs())); });
  TTimer slow(loop, [&] { fired.push_back("slow@" + std::to_string(loop.NowMs())); });
  slow.Start(1500);
  fast.Start(1000);
  loop.Advance(999);
  EXPECT_TRUE(fired.empty());
  // Together with the first advance this reaches 3000. Fast repeats every 1000 and slow every
  // 1500, so both periods appear up to 3000, and both timers are due at 3000.
  loop.Advance(2001);
  EXPECT_EQ(fired, (std::vector<std::string>{"fast@1000", "slow@1500", "fast@2000", "slow@3000", "fast@3000"}));  // a tie goes to the older timer
  EXPECT_EQ(loop.NowMs(), 3000);
}

TEST(PollLoopTest, TimerMayStopOrRestartItselfAndOthers) {
  TPollLoop loop;
  int a_ticks = 0, b_ticks = 0;
  std::unique_ptr<TTimer> b;
  TTimer a(loop, [&] {
    ++a_ticks;
    // b is also due at 1000. Destroying it from a's callback must stop it from firing in the same
    // advance, as b_ticks == 0 confirms.
    if (a_ticks == 1) b.reset();  // destroyed while due in the same advance
    // a ticks a second time at 2000 and restarts itself with 5000, so its next tick is at 7000.
    // The 6000 advance stops short of that, and the extra 1000 reaches 7000 for the third tick.
    if (a_ticks == 2) a.Start(5000);
  });
  b = std::make_unique<TTimer>(loop, [&] { ++b_ticks; });
  a.Start(1000);
  b->Start(1000);
  loop.Advance(6000);
  EXPECT_EQ(b_ticks, 0);
  EXPECT_EQ(a_ticks, 2);
  loop.Advance(1000);
  EXPECT_EQ(a_ticks, 3);
}

TEST(PollLoopTest, PostedCallsFromOtherThreadsRunOnTheLoop) {
  TPollLoop loop;
  std::thread::id ran_on;
  // The thread is joined before the loop runs, so the posted call waits in the loop until RunUntil
  // runs it on this thread.
  std::thread poster([&] { loop.Post([&] { ran_on = std::this_thread::get_id(); }); });
  poster.join();
  // A default-constructed thread id means the posted call has not run yet.
  ASSERT_TRUE(loop.RunUntil([&] { return ran_on != std::thread::id(); }));
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(PollLoopTest, WallClockFollowsTheManualClock) {
  TPollLoop loop;
  // After the wall time is set to 86,400,000 ms, advancing 1500 ms moves it by the same 1500.
  loop.SetWallTimeMs(86'400'000);
  loop.Advance(1500);
  EXPECT_EQ(loop.WallTimeMs(), 86'401'500);
}

// Set once the last copy of the callback it was captured in is gone: the
// answer was delivered, or the lookup cancelled and the callback dropped.
class TLookupWitness {
 public:
  std::shared_ptr<void> Token() {
    // The shared_ptr owns no object. Its deleter runs only when the last copy is destroyed, so
    // gone_ is set only once every lambda holding a copy has been freed.
    return std::shared_ptr<void>(nullptr, [this](void*) { gone_ = true; });
  }
  bool Gone() const { return gone_; }

 private:
  // Atomic, so it may be set on a thread other than the one that calls Gone.
  std::atomic<bool> gone_ = false;
};

TEST(HostLookupTest, CancelledOrSupersededLookupsDeliverNothing) {
  TPollLoop loop;
  THostLookup lookup(loop);
  std::vector<std::string> answers;
  TLookupWitness first, third;
  // The second Start supersedes this lookup. Its callback must never run, but its captured token
  // must still be released.
  lookup.Start("first.test", [&, token = first.Token()](bool ok, const net::TNetAddress&) {
    answers.push_back("first");
  });
  lookup.Start("second.test", [&](bool ok, const net::TNetAddress& a) {
    answers.push_back(ok ? "second " + a.ToText() : "failed");
  });
  // Waits both for the second answer and for the first callback's release, so a late "first" would
  // show up in the check below.
  ASSERT_TRUE(loop.RunUntil([&] { return !answers.empty() && first.Gone(); }));
  EXPECT_EQ(answers, std::vector<std::string>{"second 127.0.0.1"});
  EXPECT_FALSE(lookup.IsPending());

  lookup.Start("third.test", [&, token = third.Token()](bool, const net::TNetAddress&) {
    answers.push_back("third");
  });
  // Cancelling right after Start must release the callback without running it, so answers keeps
  // its single entry.
  lookup.Cancel();
  ASSERT_TRUE(loop.RunUntil([&] { return third.Gone(); }));
  EXPECT_EQ(answers.size(), 1u);
}

TEST(HostLookupTest, OwnerGoneBeforeTheAnswer) {
  TPollLoop loop;
  bool delivered = false;
  TLookupWitness witness;
  {
    THostLookup lookup(loop);
    // The lookup is destroyed at the closing brace while its answer may still be pending. The loop
    // must then free the callback without calling it.
    lookup.Start("gone.test", [&, token = witness.Token()](bool, const net::TNetAddress&) { delivered = true; });
  }
  ASSERT_TRUE(loop.RunUntil([&] { return witness.Gone(); }));
  EXPECT_FALSE(delivered);
}

// The fuzz targets' stand-in: no thread, yet the answer comes through the
// loop as a real one does, and a cancelled lookup still delivers nothing.
TEST(HostLookupTest, ImmediateStandInAnswersThroughTheLoop) {
  SetImmediateHostLookupFunction([](const std::string& host, net::TNetAddress* address) {
    uint32_t loopback = 0;
    net::ParseIpv4("127.0.0.1", &loopback);
    *address = net::TNetAddress::FromIpv4(loopback);
    return host == "known.test";
  });
  TPollLoop loop;
  THostLookup lookup(loop);
  std::vector<std::string> answers;
  lookup.Start("known.test", [&](bool ok, const net::TNetAddress& a) {
    answers.push_back(ok ? a.ToText() : "failed");
  });
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(lookup.IsPending());
  // One pass with a zero timeout is enough to deliver it.
  loop.RunOnce(0);
  EXPECT_EQ(answers, std::vector<std::string>{"127.0.0.1"});
  EXPECT_FALSE(lookup.IsPending());

  lookup.Start("unknown.test", [&](bool, const net::TNetAddress&) { answers.push_back("cancelled"); });
  lookup.Cancel();
  loop.RunOnce(0);
  EXPECT_EQ(answers.size(), 1u);
  // Puts the fake lookup back for the tests that follow.
  test::UseFakeHostLookup();
}

}  // namespace
}  // namespace zeph
