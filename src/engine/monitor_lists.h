#pragma once

#include <string>
#include <vector>

// The notify list as MONITOR lists: the server says when a listed nick
// comes or goes, without the client asking again and again.
namespace zeph {

struct TMonitorLists {
  static constexpr size_t kMaxListBytes = 300;  // keeps each MONITOR line well within a line

  std::vector<std::string> lists;  // comma-separated nicks, one "MONITOR +" each
  size_t left_out = 0;             // nicks past the server's limit
};

// Each nick once (IRC case), none that could not be written in a list, and
// at most `limit` of them (0: no limit), in the order given.
TMonitorLists MonitorLists(const std::vector<std::string>& nicks, size_t limit);

}  // namespace zeph
