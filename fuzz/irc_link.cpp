// Any bytes as an irc:// link from a browser or another program: the parser
// must refuse or give a link whose channel and key cannot break an IRC line,
// with a port in range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/irc_link.h"

using namespace zeph;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Safe(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == ',') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view url(reinterpret_cast<const char*>(data), size);
  std::optional<TIrcLink> link = ParseIrcLink(url);
  if (!link) return 0;
  Check(IsIrcLink(url));
  Check(!link->host.empty());
  Check(link->port >= 1 && link->port <= 65535);
  Check(Safe(link->channel) && Safe(link->key));
  Check(link->channel.empty() || std::string_view("#&+!").find(link->channel.front()) != std::string_view::npos);
  return 0;
}
