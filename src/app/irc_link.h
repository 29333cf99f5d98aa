#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeph {

// An irc:// or ircs:// link, as a browser or the desktop hands it to the
// program: «irc://host[:port][/[#]channel[,flags]][?key=...]». The host
// may be an IPv6 address in brackets; "#" may stand as it is or as %23.
struct TIrcLink {
  bool tls = false;      // ircs://
  std::string host;      // without brackets
  int port = 0;          // 6667, or 6697 for ircs://, when not given
  std::string channel;   // UTF-8; "#" added to a name without a prefix; empty: none
  std::string key;       // the ?key= value, UTF-8

  bool operator==(const TIrcLink&) const = default;
};

// Whether a command-line word is meant as such a link (the scheme alone).
bool IsIrcLink(std::string_view word);

// The link, or nothing when it is malformed: an unknown scheme, a bad host
// or port, or a channel or key that could break the line it goes into
// (blanks, commas, control characters).
std::optional<TIrcLink> ParseIrcLink(std::string_view url);

}  // namespace zeph
