/*
 * Turns a notify list into the comma-joined nick lists that "MONITOR +" lines carry, dropping
 * unwritable and repeated nicks and counting in left_out those past the server's limit.
 */
#include "engine/monitor_lists.h"

#include <set>

#include "engine/channel_name.h"

namespace zeph {

TMonitorLists MonitorLists(const std::vector<std::string>& nicks, size_t limit) {
  TMonitorLists result;
  std::set<std::string> seen;
  std::string list;
  for (const std::string& nick : nicks) {
    if (nick.empty() || nick.front() == ':' || nick.find_first_of(", ") != std::string::npos ||
        !seen.insert(IrcUpper(nick)).second)
      continue;
    if (limit != 0 && seen.size() > limit) {
      ++result.left_out;
      continue;
    }
    // A nick longer than kMaxListBytes still gets a list of its own, because a list is cut only
    // when it already holds a nick.
    if (!list.empty() && list.size() + 1 + nick.size() > TMonitorLists::kMaxListBytes) {
      result.lists.push_back(std::move(list));
      list.clear();
    }
    list += (list.empty() ? "" : ",") + nick;
  }
  if (!list.empty()) result.lists.push_back(std::move(list));
  return result;
}

}  // namespace zeph
