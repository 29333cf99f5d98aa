// A day in the life of an always-on logger, on the hand-driven clock:
// 1,000 reconnections and 24 hours of traffic (joins, parts, nick changes,
// talks opened and closed, DCC offers refused, every log written to its
// file). Whatever the first hour built, the rest of the day may not add
// to: the live heap stays within 1 % of it and the open descriptors stay
// as they were. Under the sanitizers LeakSanitizer checks the end.
#include <gtest/gtest.h>
#include <malloc.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <new>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dcc/dcc_service.h"
#include "platform/cp932.h"
#include "support/session_fixture.h"
#include "support/temp_dir.h"

// The sanitizer build links this file with AddressSanitizer without
// compiling it instrumented (ZEPH_SANITIZE).
#if defined(__SANITIZE_ADDRESS__) || defined(ZEPH_SANITIZE)
#define ZEPH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEPH_ASAN 1
#endif
#endif
#ifdef ZEPH_ASAN
// The sanitizer's allocator counts what is live (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
// The C library's own figures count blocks parked in its per-thread caches
// and leave out other threads' arenas, which moved single readings by
// about 1 %; the program's own allocations are counted here instead, each
// by the size the allocator gave it.
namespace {
std::atomic<size_t> live_bytes{0};

size_t UsableSize(void* block) {
#ifdef _WIN32
  return _msize(block);
#else
  return malloc_usable_size(block);
#endif
}

void* CountedAllocation(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  live_bytes.fetch_add(UsableSize(block), std::memory_order_relaxed);
  return block;
}

void CountedRelease(void* block) noexcept {
  if (!block) return;
  live_bytes.fetch_sub(UsableSize(block), std::memory_order_relaxed);
  std::free(block);
}
}  // namespace

void* operator new(size_t size) { return CountedAllocation(size); }
void* operator new[](size_t size) { return CountedAllocation(size); }
void operator delete(void* block) noexcept { CountedRelease(block); }
void operator delete[](void* block) noexcept { CountedRelease(block); }
void operator delete(void* block, size_t) noexcept { CountedRelease(block); }
void operator delete[](void* block, size_t) noexcept { CountedRelease(block); }
#endif

namespace zeph {
namespace {

namespace fs = std::filesystem;

size_t LiveHeapBytes() {
#ifdef ZEPH_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return live_bytes.load(std::memory_order_relaxed);
#endif
}

int OpenDescriptors() {
#ifdef _WIN32
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  return static_cast<int>(handles);
#else
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
#endif
}

constexpr int kReconnections = 1000;
constexpr int kDaySeconds = 24 * 3600;
constexpr int kReconnectSeconds = 5;
constexpr int kPeople = 12;  // the same crowd comes and goes all day
// Enough lines at each login that the unit log is full within the hour.
constexpr int kMotdLines = 40;
constexpr int kHourSeconds = 3600;

class SoakTest : public test::SessionTest {
 protected:
  void OnWorldCreated() override {
    dcc_ = std::make_unique<TDccService>(*world_);
    world_->SetDcc(dcc_.get());
  }
  // Closing transfers look their units up in the world: it goes last.
  ~SoakTest() override {
    if (world_) world_->SetDcc(nullptr);
    dcc_.reset();
    world_.reset();
  }

  // The server's side of one connection: the login, a channel's worth of
  // comings and goings, strangers writing to us, a DCC offer; the clock
  // runs on for `seconds`.
  void Session(int cycle, int seconds) {
    std::string motd = ":irc.test 375 me :- irc.test Message of the day\n";
    for (int i = 0; i < kMotdLines; ++i) motd += ":irc.test 372 me :- rule " + std::to_string(i) + " of the house\n";
    Receive(":irc.test 001 me :Welcome\n" + motd + ":irc.test 376 me :End of MOTD\n:me!u@h JOIN :#soak\n"
            ":irc.test 353 me = #soak :me @op a b c\n:irc.test 366 me #soak :End of NAMES list");
    // The same length every time: longer numbers would make longer lines.
    char number[8];
    std::snprintf(number, sizeof number, "%04d", cycle);
    std::string lines;
    for (int i = 0; i < kPeople; ++i) {
      std::string n = std::to_string(i);
      lines += ":u" + n + "!u@h JOIN :#soak\n:u" + n + "!u@h NICK :v" + n + "\n:v" + n +
               "!u@h PRIVMSG #soak :line " + number + "\n:v" + n + "!u@h PART #soak :bye\n";
    }
    std::string stranger = "s" + std::to_string(cycle % kPeople);
    lines += ":" + stranger + "!u@h PRIVMSG me :hi " + number + "\n";
    lines += ":" + stranger + "!u@h PRIVMSG me :\x01" "DCC SEND file.txt 2130706433 1 100\x01\n";
    Receive(lines);
    for (int i = 0; i < seconds; ++i) loop_.Advance(1000);
    Settle();
    if (TChannel* talk = unit_->FindChannel(stranger)) world_->CloseTarget(*unit_, *talk);
  }

  // The server drops us; the unit comes back after kReconnectSeconds.
  void Reconnect() {
    server_.CloseClient();
    Settle();
    for (int i = 0; i < kReconnectSeconds; ++i) loop_.Advance(1000);
    EXPECT_TRUE(server_.WaitForClient());
    EXPECT_TRUE(server_.WaitFor("USER "));
    server_.ClearReceived();
    macros_.events.clear();  // the test's record, not the program's memory
  }

  test::TTempDir logs_;
  std::unique_ptr<TDccService> dcc_;
};

TEST_F(SoakTest, ADayOfReconnectionsLeavesMemoryAndDescriptorsFlat) {
  prefs_.ReconnectCount = 0;
  prefs_.ReconnectTime = kReconnectSeconds;
  prefs_.DCCReceiveAction = 0;
  prefs_.LogRootDir = cp932::FromUtf8(logs_.Path().string()) + "/";
  prefs_.EnableUnitLog = prefs_.EnableChannelLog = prefs_.EnableTalkLog = true;
  Start();

  // The logs fill up within the first hour and then only turn over: the
  // peak of the first hour and that of the last are compared.
  size_t early_peak = 0;
  size_t last_hour_peak = 0;
  int descriptors_after_hour = -1;
  int elapsed = 0;
  for (int cycle = 0; cycle < kReconnections; ++cycle) {
    int cycle_end = (cycle + 1) * kDaySeconds / kReconnections;
    int session = cycle_end - elapsed - kReconnectSeconds;
    Session(cycle, session);
    ASSERT_TRUE(unit_->IsLoggedIn()) << cycle;
    Reconnect();
    elapsed += session + kReconnectSeconds;
    if (elapsed <= kHourSeconds) early_peak = std::max(early_peak, LiveHeapBytes());
    if (elapsed > kDaySeconds - kHourSeconds) last_hour_peak = std::max(last_hour_peak, LiveHeapBytes());
    if (descriptors_after_hour < 0 && elapsed >= kHourSeconds) descriptors_after_hour = OpenDescriptors();
  }
  EXPECT_EQ(elapsed, kDaySeconds);
  EXPECT_EQ(server_.Accepted(), kReconnections + 1);
  EXPECT_LE(last_hour_peak, early_peak + early_peak / 100)
      << "live heap: first hour " << early_peak << " bytes at most, last hour " << last_hour_peak;
  EXPECT_EQ(OpenDescriptors(), descriptors_after_hour);
  RecordProperty("early_peak", std::to_string(early_peak));
  RecordProperty("last_hour_peak", std::to_string(last_hour_peak));
}

}  // namespace
}  // namespace zeph
