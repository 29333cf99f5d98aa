/*
 * Checks how the client picks its own address. It covers three things: which lookup starts at
 * registration for each method setting, when the machine's own name gives way to an interface
 * address, and what a settings change asks for given the hosts already seen. Each case compares a
 * whole TOwnAddressStep, so the flag, the lookup kind and the host must all match.
 */
#include "engine/own_address.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zeph {
namespace {

using L = TOwnAddressLookup;

// Method 0 starts a LocalHost lookup and 2 a GetAddressQuery; 3 looks up the configured host.
// Method 1, method 3 with no address, and the unknown 9 all give None, yet every step here still
// has its first field true.
TEST(OwnAddress, RegistrationStartsTheMethodsLookup) {
  struct Case {
    TOwnAddressSettings settings;
    TOwnAddressStep step;
  } cases[] = {
      {{0, ""}, {true, L::LocalHost, ""}},
      {{1, ""}, {true, L::None, ""}},
      {{2, ""}, {true, L::GetAddressQuery, ""}},
      {{3, "dcc.example.jp"}, {true, L::Host, "dcc.example.jp"}},
      {{3, ""}, {true, L::None, ""}},
      {{9, ""}, {true, L::None, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(OwnAddressAtRegistration(c.settings), c.step) << c.settings.method;
}

TEST(OwnAddress, TheMachinesNameGivesWayToTheInterfaceWhenItIsLoopback) {
  // Copies a, b, c, d into memory in that order, so the value holds the address bytes in network
  // order on any host; for example, 192,168,1,20 lies in memory as those four bytes.
  auto ip = [](unsigned a, unsigned b, unsigned c, unsigned d) {
    uint32_t value;
    const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    std::memcpy(&value, bytes, 4);
    return value;
  };
  const uint32_t lan = ip(192, 168, 1, 20);
  // All ones stands for no known address here, and reads the same in either byte order.
  const uint32_t unknown = 0xFFFFFFFF;
  EXPECT_EQ(LocalMachineAddress(ip(10, 0, 0, 5), lan), ip(10, 0, 0, 5));
  EXPECT_EQ(LocalMachineAddress(ip(127, 0, 1, 1), lan), lan);
  EXPECT_EQ(LocalMachineAddress(ip(127, 0, 0, 1), lan), lan);
  EXPECT_EQ(LocalMachineAddress(unknown, lan), lan);
  EXPECT_EQ(LocalMachineAddress(ip(127, 0, 1, 1), unknown), unknown);
}

// Switching to method 1 takes the first seen host and switching to 2 takes the second; with none
// seen, 1 gives None and 2 falls back to GetAddressQuery. An empty step {} means nothing is to be
// done.
TEST(OwnAddress, ChangedSettingsSwitchAtOnceWithTheHostsAlreadySeen) {
  TKnownHosts seen{"join.example.jp", "ctcp.example.jp"};
  TKnownHosts none;
  struct Case {
    TOwnAddressSettings before;
    TOwnAddressSettings after;
    // Held by reference; the cases bind to seen and none, which live until the loop ends.
    const TKnownHosts& hosts;
    TOwnAddressStep step;
  } cases[] = {
      {{0, ""}, {1, ""}, seen, {true, L::Host, "join.example.jp"}},
      {{0, ""}, {1, ""}, none, {true, L::None, ""}},
      {{1, ""}, {2, ""}, seen, {true, L::Host, "ctcp.example.jp"}},
      {{1, ""}, {2, ""}, none, {true, L::GetAddressQuery, ""}},
      {{1, ""}, {0, ""}, seen, {true, L::LocalHost, ""}},
      {{1, ""}, {3, "192.0.2.7"}, seen, {true, L::Host, "192.0.2.7"}},
      // Under method 3 a new address is resolved again; the same one, or
      // any other unchanged method, changes nothing.
      {{3, "192.0.2.7"}, {3, "192.0.2.8"}, seen, {true, L::Host, "192.0.2.8"}},
      {{3, "192.0.2.7"}, {3, "192.0.2.7"}, seen, {}},
      {{1, "192.0.2.7"}, {1, "192.0.2.8"}, seen, {}},
      {{2, ""}, {2, ""}, none, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OwnAddressOnSettingsChange(c.before, c.after, c.hosts), c.step)
        << c.before.method << " -> " << c.after.method << " " << c.after.address;
  }
}

}  // namespace
}  // namespace zeph
