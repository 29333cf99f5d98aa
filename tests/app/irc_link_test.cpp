// irc:// and ircs:// links as the desktop hands them over.
#include "app/irc_link.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

// Each URL must give exactly this link: port 6667 or 6697 by scheme, the scheme read in any case
// while the host keeps its case, a # put before a bare name, IPv6 brackets removed, percent
// escapes decoded to raw bytes, and the key taken from the query. A target flagged isnick gives no
// channel.
TEST(IrcLinkTest, ReadsHostPortChannelAndKey) {
  struct {
    const char* url;
    TIrcLink link;
  } cases[] = {
      {"irc://irc.example.net:6668/#japanese", {false, "irc.example.net", 6668, "#japanese", ""}},
      {"irc://irc.example.net", {false, "irc.example.net", 6667, "", ""}},
      {"irc://irc.example.net/", {false, "irc.example.net", 6667, "", ""}},
      {"ircs://irc.example.net/%23room", {true, "irc.example.net", 6697, "#room", ""}},
      {"IRCS://Irc.Example.Net:7000/room", {true, "Irc.Example.Net", 7000, "#room", ""}},  // "#" added
      {"irc://h/&local", {false, "h", 6667, "&local", ""}},
      {"irc://h#room", {false, "h", 6667, "#room", ""}},
      {"irc://[2001:db8::1]:6697/#v6", {false, "2001:db8::1", 6697, "#v6", ""}},
      {"irc://h/%E6%97%A5%E6%9C%AC", {false, "h", 6667, "#\xE6\x97\xA5\xE6\x9C\xAC", ""}},  // UTF-8 as sent
      {"irc://h/#locked,needkey?x=1&key=open", {false, "h", 6667, "#locked", "open"}},
      {"irc://h/bob,isnick", {false, "h", 6667, "", ""}},  // a person, not a channel
  };
  for (const auto& c : cases) {
    std::optional<TIrcLink> link = ParseIrcLink(c.url);
    ASSERT_TRUE(link) << c.url;
    EXPECT_EQ(*link, c.link) << c.url;
  }
}

// Refused: another scheme, no host, a port of 0, above 65535 or not numeric, a broken IPv6
// address, user info, a bad escape, and any escape or space that would put CR, LF, a blank or a
// comma into the line sent to the server.
TEST(IrcLinkTest, RefusesWhatCouldBreakTheLineOrNamesNoServer) {
  for (const char* url : {"http://h/#a", "irc:/h/#a", "irc://", "irc://:6667/#a", "irc://h:0/#a", "irc://h:65536/#a",
                          "irc://h:66x/#a", "irc://[zz::1]/#a", "irc://[::1/#a", "irc://us@h/#a", "irc://h/#a%0D%0AQUIT",
                          "irc://h/#a%20b", "irc://h/#a%2Cb", "irc://h/#a%0", "irc://h/#a%zz", "irc://h/#a b",
                          "irc://h/#a?key=s%20cret"}) {
    EXPECT_FALSE(ParseIrcLink(url)) << url;
  }
  // IsIrcLink looks only at the scheme, in any case.
  EXPECT_TRUE(IsIrcLink("IRCS://x"));
  EXPECT_FALSE(IsIrcLink("SERVER=irc"));
}

}  // namespace
}  // namespace zeph
