#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/server_config.h"

// The IRCv3 capabilities the client knows. A capability that changes what
// is shown is one entry in kRequestedCapabilities and a handler for its
// messages; whether it is on is asked of the unit's negotiation.
namespace zeph {

struct TCapability {
  std::string_view name;
  // Whether this server entry asks for it; null: always when offered.
  bool (*wanted)(const TServerConfig& config) = nullptr;
  // Of use only while registering (offered later, it is not asked for).
  bool registration_only = false;
};

// Every capability the client requests when a server offers it. (The
// server's "sts" is read from the offer and never requested.)
std::span<const TCapability> RequestedCapabilities();

// One capability of a CAP list: "name" or "name=value"; a leading "-" in
// an ACK turns it off.
struct TCapItem {
  std::string name;
  std::string value;
};
std::vector<TCapItem> ParseCapList(std::string_view list);

// The STS policy a server offers ("port=6697,duration=2592000"): -1 where
// a key is missing or not a number.
struct TStsOffer {
  int port = -1;
  long long duration = -1;
};
TStsOffer ParseStsOffer(std::string_view value);

}  // namespace zeph
