/*
 * Tests that TStsPolicies stores policies in a file on each Set, matches hosts regardless of case,
 * and expires a policy at the time it was set plus its duration.
 */
#include <gtest/gtest.h>

#include "settings/sts_policies.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

TEST(StsPoliciesTest, PoliciesLastUntilTheyExpireAndSurviveARestart) {
  test::TTempDir dir;
  const std::filesystem::path file = dir.Path() / "config" / "sts.ini";
  TStsPolicies policies;
  policies.Load(file);
  policies.Set("IRC.Example.NET", 6697, 3600, 1000);
  policies.Set("other.example", 7000, 60000, 1000);

  TStsPolicies again;
  again.Load(file);
  ASSERT_NE(again.Find("irc.example.net", 4599), nullptr);
  EXPECT_EQ(again.Find("irc.example.net", 4599)->port, 6697);
  // Set at 1000 with 3600, the policy lasts until 4600: it is found at 4599 and gone at 4600.
  EXPECT_EQ(again.Find("irc.example.net", 4600), nullptr);  // expired
  EXPECT_EQ(again.Find("other.example", 4600)->port, 7000);

  // A renewal replaces the old policy; a duration of 0 removes it.
  again.Set("irc.example.net", 6698, 10, 2000);
  EXPECT_EQ(again.Find("irc.example.net", 2005)->port, 6698);
  again.Set("irc.example.net", 6698, 0, 2000);
  EXPECT_EQ(again.Find("irc.example.net", 2005), nullptr);
  TStsPolicies last;
  last.Load(file);
  // The removal was saved too, so a fresh load holds only other.example.
  EXPECT_EQ(last.All().size(), 1u);
}

}  // namespace
}  // namespace zeph
