/*
 * Checks how IRC message tags are read. Escaped values are unescaped, and the tag section is
 * parsed apart from the prefix and parameters. A section longer than TMessageTags::kMaxSection
 * marks the whole line as oversized. Reparsing into the same TIrcMessage must leave no tag from
 * the line before.
 */
#include "engine/message_tags.h"

#include <gtest/gtest.h>

#include "engine/irc_message.h"

namespace zeph {
namespace {

TEST(MessageTagsTest, UnescapesValues) {
  // The escapes for colon, s, backslash, r and n become ";", a blank, "\", CR and LF. Any other
  // escaped character stands for itself, and a lone trailing backslash is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {R"(a\:b)", "a;b"},          {R"(a\sb)", "a b"},  {R"(a\\b)", "a\\b"}, {R"(a\rb\n)", "a\rb\n"},
      {R"(\x\;)", "x;"},           {R"(end\)", "end"},  {"", ""},            {R"(\\\\s)", "\\\\s"},
      {"2023-11-14T22:13:20.000Z", "2023-11-14T22:13:20.000Z"},
  };
  for (const auto& [escaped, plain] : cases) {
    SCOPED_TRACE(escaped);
    // out starts with stale text to show that it is replaced, not appended to.
    std::string out = "stale";
    UnescapeTagValue(escaped, out);
    EXPECT_EQ(out, plain);
  }
}

TEST(MessageTagsTest, TagsNeverReachThePrefixOrParameters) {
  TIrcMessage m;
  // "flag" has no "=" and "k=" has nothing after it, so both are kept with empty values.
  m.Parse(R"(@time=2023-11-14T22:13:20.000Z;msgid=abc;+draft/reply=x\sy;flag;=novalue;k=; :n!u@h PRIVMSG #a :hi)");
  EXPECT_EQ(m.nick, "n");
  EXPECT_EQ(m.host, "h");
  EXPECT_EQ(m.command, "PRIVMSG");
  EXPECT_EQ(m.params, (std::vector<std::string>{"#a", "hi"}));
  ASSERT_EQ(m.tags.Size(), 5u);  // the tag without a key is skipped
  EXPECT_EQ(m.tags.Value("time"), "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(m.tags.Value("msgid"), "abc");
  EXPECT_EQ(m.tags.Value("+draft/reply"), "x y");
  ASSERT_NE(m.tags.Find("flag"), nullptr);
  EXPECT_EQ(*m.tags.Find("flag"), "");
  EXPECT_EQ(m.tags.Find("missing"), nullptr);

  // The next line parsed into the same message carries no stale tag.
  m.Parse("@a=1;a=2 PING x");
  // A repeated key keeps both entries, and Value gives the later one.
  EXPECT_EQ(m.tags.Size(), 2u);
  EXPECT_EQ(m.tags.Value("a"), "2");
  EXPECT_EQ(m.tags.Find("msgid"), nullptr);
  m.Parse("PING x");
  EXPECT_TRUE(m.tags.Empty());
  EXPECT_EQ(m.command, "PING");
  // A line that has only tags has no command.
  m.Parse("@only=tags");
  EXPECT_EQ(m.command, "");
  EXPECT_EQ(m.tags.Value("only"), "tags");
}

// The section counts its "@" and the blank after it.
TEST(MessageTagsTest, TakesAnEightThousandByteSectionAndDropsALargerLine) {
  // The value is bytes - 4 characters, which leaves room for "@k=" and the blank.
  auto line_with_section = [](size_t bytes) { return "@k=" + std::string(bytes - 4, 'v') + " PING x"; };
  TIrcMessage m;
  m.Parse(line_with_section(TMessageTags::kMaxSection));
  EXPECT_FALSE(m.oversized_tags);
  EXPECT_EQ(m.tags.Value("k").size(), TMessageTags::kMaxSection - 4);
  EXPECT_EQ(m.command, "PING");

  // One byte over the limit drops the whole line, so no command or parameters are read.
  m.Parse(line_with_section(TMessageTags::kMaxSection + 1));
  EXPECT_TRUE(m.oversized_tags);
  EXPECT_EQ(m.command, "");
  EXPECT_EQ(m.ParamCount(), 0);

  // The next parse clears the oversized flag.
  m.Parse("PING y");
  EXPECT_FALSE(m.oversized_tags);
}

}  // namespace
}  // namespace zeph
