// What the client reads of ISUPPORT, and the MONITOR lists it makes of
// the notify list.
#include <gtest/gtest.h>

#include "engine/monitor_lists.h"
#include "engine/server_support.h"

namespace zeph {
namespace {

TEST(ServerSupportTest, ReadsTheTokensItActsOn) {
  TServerSupport support;
  TIrcMessage m;
  auto read = [&](const std::string& line) {
    m.Parse(line);
    support.Read(m);
  };
  read(":s 005 me WHOX MONITOR=100 CHANTYPES=# :are supported");
  EXPECT_TRUE(support.whox);
  EXPECT_TRUE(support.monitor);
  EXPECT_EQ(support.monitor_limit, 100u);
  EXPECT_FALSE(support.utf8_only);
  // The last parameter is the text, never a token.
  read(":s 005 me UTF8ONLY");
  EXPECT_FALSE(support.utf8_only);
  read(":s 005 me UTF8ONLY MONITOR :are supported");
  EXPECT_TRUE(support.utf8_only);
  EXPECT_EQ(support.monitor_limit, 0u);  // no limit
  read(":s 005 me -WHOX -MONITOR :are supported");
  EXPECT_FALSE(support.whox);
  EXPECT_FALSE(support.monitor);
  read(":s 004 me WHOX :x");
  EXPECT_FALSE(support.whox);
}

TEST(MonitorListsTest, EachNickOnceWithinTheLimit) {
  struct {
    std::vector<std::string> nicks;
    size_t limit;
    std::vector<std::string> lists;
    size_t left_out;
  } cases[] = {
      {{"alice", "bob"}, 0, {"alice,bob"}, 0},
      {{"alice", "ALICE", "[x]", "{X}", "bob"}, 0, {"alice,[x],bob"}, 0},
      {{"alice", "bob", "carol", "dave"}, 2, {"alice,bob"}, 2},
      {{"", "a,b", "a b", ":a", "ok"}, 0, {"ok"}, 0},
      {{}, 5, {}, 0},
  };
  for (const auto& c : cases) {
    TMonitorLists result = MonitorLists(c.nicks, c.limit);
    EXPECT_EQ(result.lists, c.lists);
    EXPECT_EQ(result.left_out, c.left_out);
  }
  // A long list is cut into lines that stay short, and loses no nick.
  std::vector<std::string> many;
  std::string all;
  for (int i = 100; i < 200; ++i) {
    many.push_back("nick" + std::to_string(i));
    all += (all.empty() ? "" : ",") + many.back();
  }
  TMonitorLists result = MonitorLists(many, 0);
  ASSERT_GT(result.lists.size(), 1u);
  std::string joined;
  for (const std::string& list : result.lists) {
    EXPECT_LE(list.size(), TMonitorLists::kMaxListBytes);
    joined += (joined.empty() ? "" : ",") + list;
  }
  EXPECT_EQ(joined, all);
}

}  // namespace
}  // namespace zeph
