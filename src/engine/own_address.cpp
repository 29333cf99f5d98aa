/*
 * Decides which address look-up a unit starts, at registration and when settings change, by
 * mapping IPResolveMethod to a TOwnAddressStep; every step that Start returns also forgets the
 * current address. LocalMachineAddress then picks method 0's answer from the two addresses it is
 * given.
 */
#include "engine/own_address.h"

#include "settings/preferences.h"

namespace zeph {
namespace {

constexpr int kFromLocalHost = 0;
constexpr int kFromCtcp = 2;
constexpr int kFromSetting = 3;

TOwnAddressStep Resolve(std::string_view host) {
  // An empty host leaves nothing to look up but still forgets the address: method 1 gets here at
  // registration, since no JOIN echo is known yet.
  if (host.empty()) return {true, TOwnAddressLookup::None, {}};
  return {true, TOwnAddressLookup::Host, std::string(host)};
}

// Any other value, like 1, waits for the echo of our own JOIN.
TOwnAddressStep Start(const TOwnAddressSettings& settings, const TKnownHosts& hosts) {
  switch (settings.method) {
    case kFromLocalHost: return {true, TOwnAddressLookup::LocalHost, {}};
    case kFromCtcp:
      // Method 2 sends the query only while no GETADDRESS answer is known; at registration hosts
      // is empty, so it always queries then.
      if (hosts.ctcp_host.empty()) return {true, TOwnAddressLookup::GetAddressQuery, {}};
      return Resolve(hosts.ctcp_host);
    case kFromSetting: return Resolve(settings.address);
    default: return Resolve(hosts.join_host);
  }
}

}  // namespace

TOwnAddressSettings TOwnAddressSettings::From(const TPreferences& preferences) {
  return {preferences.IPResolveMethod, preferences.IPAddress};
}

TOwnAddressStep OwnAddressAtRegistration(const TOwnAddressSettings& settings) { return Start(settings, {}); }

TOwnAddressStep OwnAddressOnSettingsChange(const TOwnAddressSettings& before, const TOwnAddressSettings& after,
                                           const TKnownHosts& hosts) {
  // Methods 0 to 2 ignore IPAddress, so editing it alone changes nothing for them; under method 3
  // a new address restarts the look-up.
  bool same = before.method == after.method && (after.method != kFromSetting || before.address == after.address);
  if (same) return {};
  return Start(after, hosts);
}

uint32_t LocalMachineAddress(uint32_t resolved, uint32_t interface_address) {
  constexpr uint32_t kUnknown = 0xFFFFFFFF;
  // Network byte order: the first octet is the first byte in memory.
  const bool loopback = reinterpret_cast<const unsigned char*>(&resolved)[0] == 127;
  return resolved != kUnknown && !loopback ? resolved : interface_address;
}

}  // namespace zeph
