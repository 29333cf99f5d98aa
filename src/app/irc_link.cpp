#include "app/irc_link.h"

#include <cctype>

#include "settings/server_config.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxChannelBytes = 200;

// Only the text is lowered, so the prefix must already be lowercase, as the scheme literals passed
// here are.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each "%XY" becomes one byte, so "%23chan" gives "#chan". A "%" without two hex digits after it
// fails the whole decode: "a%2" and "%zz" both give nothing.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Nothing that would end the parameter or the line it goes into.
bool IsSafeParameter(std::string_view text) {
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above pass, so UTF-8 names survive; only control bytes, DEL, blank and
    // comma are refused.
    if (b < 0x20 || b == 0x7F || c == ' ' || c == ',') return false;
  }
  return true;
}

bool IsHostName(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

// Only the characters are checked, not the address's shape, and dots are allowed so a dotted IPv4
// tail passes.
bool IsIpv6Address(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
  }
  return true;
}

// "host", "host:port", "[v6]", "[v6]:port".
bool ReadAuthority(std::string_view authority, TIrcLink& link) {
  std::string_view port;
  if (authority.starts_with('[')) {
    std::size_t close = authority.find(']');
    // An unclosed bracket such as "[::1" fails the link rather than being read as a host name.
    if (close == std::string_view::npos) return false;
    link.host = authority.substr(1, close - 1);
    if (!IsIpv6Address(link.host)) return false;
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    if (!rest.empty()) port = rest.substr(1);
  } else {
    std::size_t colon = authority.find(':');
    link.host = authority.substr(0, colon);
    if (!IsHostName(link.host)) return false;
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (port.empty()) return true;
  // Limiting the port to five digits keeps the sum within int before the range check: "06667"
  // gives 6667, while "0" and "65536" fail.
  if (port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  link.port = value;
  return true;
}

// "#chan", "chan", "chan,needkey"; a nick target (",isnick") names no
// channel.
bool ReadTarget(std::string_view target, TIrcLink& link) {
  std::string_view flags;
  if (std::size_t comma = target.find(','); comma != std::string_view::npos) {
    // The flags keep their leading comma, so "chan,needkey" gives ",needkey". Any flag text
    // containing "isnick" leaves the channel empty.
    flags = target.substr(comma);
    target = target.substr(0, comma);
  }
  std::optional<std::string> name = PercentDecoded(target);
  if (!name || !IsSafeParameter(*name) || name->size() > kMaxChannelBytes) return false;
  // A link with only a host, or only a "/", succeeds with no channel.
  if (name->empty() || flags.find("isnick") != std::string_view::npos) return true;
  // "chan" becomes "#chan", while "&local" and "#chan" (decoded from "%23chan") keep their own
  // prefix.
  if (std::string_view("#&+!").find(name->front()) == std::string_view::npos) name->insert(0, "#");
  link.channel = std::move(*name);
  return true;
}

bool ReadQuery(std::string_view query, TIrcLink& link) {
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // Pairs are split at '&' and only key= pairs are read, so a later key= overwrites an earlier
    // one.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (!pair.starts_with("key=")) continue;
    std::optional<std::string> key = PercentDecoded(pair.substr(4));
    if (!key || !IsSafeParameter(*key)) return false;
    link.key = std::move(*key);
  }
  return true;
}

}  // namespace

bool IsIrcLink(std::string_view word) { return StartsWithNoCase(word, "irc://") || StartsWithNoCase(word, "ircs://"); }

std::optional<TIrcLink> ParseIrcLink(std::string_view url) {
  TIrcLink link;
  if (StartsWithNoCase(url, "ircs://")) {
    link.tls = true;
    url.remove_prefix(7);
  } else if (StartsWithNoCase(url, "irc://")) {
    url.remove_prefix(6);
  } else {
    return std::nullopt;
  }
  // The default port is set before ReadAuthority, which replaces it only when the link gives a
  // port.
  link.port = link.tls ? kTlsIrcPort : kPlainIrcPort;

  std::size_t end = url.find_first_of("/?#");
  if (!ReadAuthority(url.substr(0, end), link)) return std::nullopt;
  url = end == std::string_view::npos ? std::string_view() : url.substr(end);
  if (url.starts_with('/')) url.remove_prefix(1);
  // "#" opens a fragment in other URLs; here it is the channel's own prefix.
  std::size_t question = url.find('?');
  if (!ReadTarget(url.substr(0, question), link)) return std::nullopt;
  if (question != std::string_view::npos && !ReadQuery(url.substr(question + 1), link)) return std::nullopt;
  return link;
}

}  // namespace zeph
