// What a protocol log may show, and what the server's offers read as.
#include <gtest/gtest.h>

#include "engine/capabilities.h"
#include "engine/secret_lines.h"

namespace zeph {
namespace {

// Only the argument after PASS, the last argument of OPER and an AUTHENTICATE payload become
// stars. A trailing ":two words" is hidden whole, while mechanism names, "+", "*", a PASS inside
// message text, a bare PASS and a lone prefix pass unchanged.
TEST(SecretLinesTest, SecretsBecomeStars) {
  const std::pair<const char*, const char*> cases[] = {
      {"PASS secret", "PASS ****"},
      {"pass :two words", "pass ****"},
      {"AUTHENTICATE PLAIN", "AUTHENTICATE PLAIN"},
      {"AUTHENTICATE scram-sha-256", "AUTHENTICATE scram-sha-256"},
      {"AUTHENTICATE +", "AUTHENTICATE +"},
      {"AUTHENTICATE *", "AUTHENTICATE *"},
      {"AUTHENTICATE AGFsaWNlAHBlbmNpbA==", "AUTHENTICATE ****"},
      {":irc.test AUTHENTICATE cj1yT3By", ":irc.test AUTHENTICATE ****"},
      {"OPER admin hunter2", "OPER admin ****"},
      {"PRIVMSG #a :PASS secret", "PRIVMSG #a :PASS secret"},
      {"PASS", "PASS"},
      {":only-a-prefix", ":only-a-prefix"},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(HideSecrets(line), shown) << line;
}

TEST(CapabilitiesTest, OffersAndPolicies) {
  // Runs of spaces split the items, so the leading, doubled and trailing spaces give no empty
  // item. The text after "=" becomes the value, and a leading minus stays part of the name.
  std::vector<TCapItem> items = ParseCapList("  sasl=PLAIN,EXTERNAL cap-notify  -multi-prefix ");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "sasl");
  EXPECT_EQ(items[0].value, "PLAIN,EXTERNAL");
  EXPECT_EQ(items[2].name, "-multi-prefix");

  struct Case {
    const char* value;
    int port;
    long long duration;
  };
  // Port 0, port 70000 and "6697x" read as -1, as does a duration of -5, a duration of "x" or a
  // missing one; a duration of 0 is kept.
  const Case cases[] = {
      {"port=6697,duration=2592000", 6697, 2592000},
      {"duration=0,preload", -1, 0},
      {"port=0,duration=-5", -1, -1},
      {"port=70000,duration=x", -1, -1},
      {"port=6697x", -1, -1},
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    TStsOffer offer = ParseStsOffer(c.value);
    EXPECT_EQ(offer.port, c.port) << c.value;
    EXPECT_EQ(offer.duration, c.duration) << c.value;
  }
}

}  // namespace
}  // namespace zeph
