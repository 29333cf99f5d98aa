/*
 * Tests the log search functions: plain text search over lines given by a callback, in either
 * direction with optional wrap and case folding, highlight search for several words, and
 * byte-level word finding that respects Shift_JIS characters. The fixture's Source returns
 * string_views into lines_, so lines_ must not change while a search runs.
 */
#include "display/log_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sjis.h"

namespace zeph {
namespace {

class LogSearchTest : public testing::Test {
 protected:
  std::optional<TLogMatch> Find(const std::string& text, bool match_case, bool downward, bool wrap,
                                std::optional<TLogPos> from) {
    return FindInLog(lines_.size(), Source(), text, TFoldOptions{.match_case = match_case}, downward, wrap, from);
  }
  TLineTextSource Source() {
    return [this](size_t line) -> std::string_view { return lines_[line]; };
  }
  std::vector<std::string> lines_;
};

// FindWord gives byte offset 2, skipping offset 1 where the trail byte 0x41 equals "A".
// FindAllWords counts overlapping matches as end-exclusive ranges: "aa" in "aaa" gives {0,2} and
// {1,3}.
TEST_F(LogSearchTest, NeverMatchesInsideADoubleByteCharacter) {
  // The second byte of "ア" (0x83 0x41) is "A".
  std::string text = Sjis("アA");
  EXPECT_EQ(FindWord(text, "A"), 2u);
  std::vector<TTextRange> all;
  FindAllWords("aaa", "aa", all);
  EXPECT_EQ(all, (std::vector<TTextRange>{{0, 2}, {1, 3}})) << "overlapping occurrences count";
}

TEST_F(LogSearchTest, FindsInBothDirectionsWithAndWithoutWrap) {
  lines_ = {"one Two", "two two", "three"};
  struct Case {
    const char* text;
    bool match_case, downward, wrap;
    std::optional<TLogPos> from;
    std::optional<TLogMatch> expected;
  } cases[] = {
      {"two", false, true, false, std::nullopt, TLogMatch{0, {4, 7}}},
      {"two", true, true, false, std::nullopt, TLogMatch{1, {0, 3}}},
      {"two", false, true, false, TLogPos{1, 1}, TLogMatch{1, {4, 7}}},
      {"two", false, true, false, TLogPos{1, 7}, std::nullopt},
      {"two", false, true, true, TLogPos{1, 7}, TLogMatch{0, {4, 7}}},
      {"two", false, false, false, std::nullopt, TLogMatch{1, {4, 7}}},
      {"two", false, false, false, TLogPos{1, 4}, TLogMatch{1, {0, 3}}},
      {"two", false, false, false, TLogPos{0, 4}, std::nullopt},
      {"two", false, false, true, TLogPos{0, 4}, TLogMatch{1, {4, 7}}},
      {"", false, true, true, std::nullopt, std::nullopt},
      {"four", false, true, true, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Find(c.text, c.match_case, c.downward, c.wrap, c.from), c.expected)
        << c.text << " case " << c.match_case << " down " << c.downward << " wrap " << c.wrap;
}

// Downward from the start, "abc" at 0 comes before "bc" at 1. Upward, "abc" at 6..9 and "bc" at
// 7..9 both end at 9, and the result is 7..9. The call has no wrap flag, yet from {1,0} upward it
// wraps to the last line.
TEST_F(LogSearchTest, HighlightStepsPickTheFirstWordOrTheRightmostEnd) {
  lines_ = {"xx", "abc bc", "zz bc abcd"};
  std::vector<std::string> words = {"bc", "abc"};
  const TFoldOptions fold;
  EXPECT_EQ(FindHighlightInLog(3, Source(), words, fold, true, TLogPos{}), (TLogMatch{1, {0, 3}}));
  EXPECT_EQ(FindHighlightInLog(3, Source(), words, fold, true, TLogPos{1, 3}), (TLogMatch{1, {4, 6}}));
  EXPECT_EQ(FindHighlightInLog(3, Source(), words, fold, false, std::nullopt), (TLogMatch{2, {7, 9}}));
  EXPECT_EQ(FindHighlightInLog(3, Source(), words, fold, false, TLogPos{1, 0}), (TLogMatch{2, {7, 9}})) << "wraps";
  EXPECT_EQ(FindHighlightInLog(3, Source(), {"nothing"}, fold, true, TLogPos{}), std::nullopt);
}

}  // namespace
}  // namespace zeph
