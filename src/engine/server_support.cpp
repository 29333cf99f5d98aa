/*
 * Updates the flags the client acts on from the tokens of each 005 reply; tokens it does not know
 * are ignored, and a later line overrides an earlier one.
 */
#include "engine/server_support.h"

#include <charconv>
#include <string_view>

namespace zeph {

void TServerSupport::Read(const TIrcMessage& m) {
  if (m.numeric != 5) return;
  // The first parameter is our nick and the last the trailing text.
  for (int i = 1; i + 1 < m.ParamCount(); ++i) {
    std::string_view token = m.Param(i);
    bool removed = !token.empty() && token.front() == '-';
    if (removed) token.remove_prefix(1);
    size_t equals = token.find('=');
    std::string_view name = token.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? std::string_view() : token.substr(equals + 1);
    if (name == "UTF8ONLY") {
      utf8_only = !removed;
    } else if (name == "WHOX") {
      whox = !removed;
    } else if (name == "MONITOR") {
      monitor = !removed;
      size_t limit = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit);
      // Only a value that is wholly a decimal number sets the limit: "MONITOR=100" gives 100,
      // while a bare "MONITOR", "-MONITOR" or "MONITOR=x" gives 0, which means no limit.
      monitor_limit = error == std::errc() && end == value.data() + value.size() ? limit : 0;
    }
  }
}

}  // namespace zeph
