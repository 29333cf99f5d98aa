/*
 * Holds the fixed table of IRCv3 capabilities the client asks for, and parses two texts a server
 * sends: a blank-separated CAP list into name/value items, and an STS value of comma-separated
 * key=value pairs into a port and a duration. The table is static storage handed out as a span.
 * The sasl entry has a predicate and is marked registration-only; every other entry keeps the
 * defaults: no predicate, not registration-only.
 */
#include "engine/capabilities.h"

#include <charconv>

namespace zeph {
namespace {

// A server entry whose config names no SASL mechanism gets no sasl request.
bool WantsSasl(const TServerConfig& config) { return config.sasl_mechanism != kSaslNone; }

constexpr TCapability kRequested[] = {
    {"cap-notify"},
    {"sasl", &WantsSasl, true},
    {"server-time"},
    {"znc.in/server-time-iso"},
    {"message-tags"},
    {"batch"},
    {"echo-message"},
    {"multi-prefix"},
    {"userhost-in-names"},
    {"extended-join"},
    {"away-notify"},
    {"account-notify"},
    {"account-tag"},
    {"chghost"},
    {"invite-notify"},
    {"setname"},
    {"draft/chathistory"},
    {"labeled-response"},
    // AWAY, ACCOUNT, CHGHOST and SETNAME of the nicks we monitor too: the
    // partners of talks keep their state without a shared channel.
    {"extended-monitor"},
};

template <typename T>
T NumberOr(std::string_view text, T otherwise) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The fallback is used unless the whole text is digits that fit T with a value of at least zero:
  // "12x" fails the end check, "" fails to parse, "99999999999" is out of range for int, and "-5"
  // parses but is negative.
  return error == std::errc() && end == text.data() + text.size() && value >= 0 ? value : otherwise;
}

}  // namespace

std::span<const TCapability> RequestedCapabilities() { return kRequested; }

std::vector<TCapItem> ParseCapList(std::string_view list) {
  std::vector<TCapItem> items;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view word = list.substr(start, end - start);
    // Start steps past the blank, so runs of blanks give empty words, which the next check skips.
    start = end + 1;
    if (word.empty()) continue;
    size_t equals = word.find('=');
    // With no "=", substr takes the whole word as the name and the value stays empty; "a=b=c"
    // gives name "a" and value "b=c".
    items.push_back(TCapItem{std::string(word.substr(0, equals)),
                             equals == std::string_view::npos ? std::string() : std::string(word.substr(equals + 1))});
  }
  return items;
}

TStsOffer ParseStsOffer(std::string_view value) {
  TStsOffer offer;
  size_t start = 0;
  // The test is <= so that an empty pair after a final comma is still visited; after the last
  // pair, start is size + 1 and the loop ends.
  while (start <= value.size()) {
    size_t end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    std::string_view pair = value.substr(start, end - start);
    start = end + 1;
    size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view key = pair.substr(0, equals);
    std::string_view number = pair.substr(equals + 1);
    if (key == "port") {
      int port = NumberOr(number, -1);
      // A port outside 1..65535, such as port=70000, counts as missing. A repeated key keeps its
      // last value.
      offer.port = port >= 1 && port <= 65535 ? port : -1;
    } else if (key == "duration") {
      offer.duration = NumberOr(number, -1LL);
    }
  }
  return offer;
}

}  // namespace zeph
