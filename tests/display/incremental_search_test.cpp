/*
 * Checks TIncrementalSearch, which looks for folded words in a log it reaches only through a line
 * callback. It starts at an origin line and works outward in chunks, under a budget of lines read
 * per call. FindNear returns the nearest match, and Step carries on toward a full count until
 * Complete. LinesDropped and LineAdded keep that count in step with a log that loses old lines and
 * gains new ones. The fixture's callback records every line read, so the tests can bound the work.
 */
#include "display/incremental_search.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/sjis.h"

namespace zeph {
namespace {

class IncrementalSearchTest : public testing::Test {
 protected:
  // 1000 lines; "ramen" on every 100th line (written ﾗｰﾒﾝ on the odd
  // hundreds), "rain" on lines ending in 50.
  void SetUp() override {
    for (size_t i = 0; i < 1000; ++i) {
      std::string line = "line " + std::to_string(i);
      // Every hundredth line gets the word, in half-width form on the odd hundreds; ten lines in
      // all.
      if (i % 100 == 0) line += (i / 100) % 2 ? Sjis(" ﾗｰﾒﾝ") : Sjis(" ラーメン");
      if (i % 100 == 50) line += Sjis(" ラーイン");
      lines_.push_back(line);
    }
  }
  TLineTextSource Source() {
    return [this](size_t line) -> std::string_view {
      read_.insert(line);
      return lines_[line];
    };
  }
  void Type(const char* utf8, size_t origin) {
    search_.SetWords(FoldWords({Sjis(utf8)}, {}), {}, origin, lines_.size());
  }

  std::vector<std::string> lines_;
  std::multiset<size_t> read_;
  TIncrementalSearch search_;
};

TEST_F(IncrementalSearchTest, FindsTheMatchNearestTheViewReadingLittle) {
  Type("ラー", 640);
  // From 640, the nearest "ラー" is at 650, ten lines away, against 600, forty lines away.
  EXPECT_EQ(search_.FindNear(Source(), 100'000), 650u);
  EXPECT_LE(read_.size(), 2 * TIncrementalSearch::kChunkLines) << "one chunk each way";
  read_.clear();
  Type("ラーメ", 640);  // narrows: "ラーイン" lines drop out, the walk starts again
  // 600 is forty lines from 640, and 700 is sixty.
  EXPECT_EQ(search_.FindNear(Source(), 100'000), 600u);
  // A line that held no "ラー" is not read again.
  for (size_t line = 513; line < 767; ++line) {
    // The lines at multiples of 50 held "ラー" and so are read again.
    if (line % 50 == 0) continue;
    EXPECT_EQ(read_.count(line), 0u) << line;
  }
  EXPECT_EQ(search_.FindNear(Source(), 100'000), 600u) << "a second call keeps the answer";
}

TEST_F(IncrementalSearchTest, TheBudgetBoundsAKeystrokeAndStepsCompleteTheCount) {
  Type("zzz", 500);
  // The budget of 300 lines runs out before any match is known, and the count is not complete.
  EXPECT_EQ(search_.FindNear(Source(), 300), std::nullopt);
  // The bound allows one chunk each way beyond the budget.
  EXPECT_LE(read_.size(), 300 + 2 * TIncrementalSearch::kChunkLines);
  EXPECT_FALSE(search_.Complete());
  Type("ラーメン", 500);
  while (!search_.Step(Source(), 200)) {
  }
  // Ten lines hold the word once each, in either width.
  EXPECT_EQ(search_.MatchCount(), 10u) << "both widths";
  EXPECT_TRUE(search_.KnownEmpty(1));
  EXPECT_FALSE(search_.KnownEmpty(100));
  // A wider word starts afresh, whatever was known.
  read_.clear();
  Type("ラ", 500);
  while (!search_.Step(Source(), 1000)) {
  }
  EXPECT_EQ(read_.size(), lines_.size());
  // 20 matches: the ten word lines and the ten "ラーイン" lines.
  EXPECT_EQ(search_.MatchCount(), 20u);
}

TEST_F(IncrementalSearchTest, TheCountFollowsTheLog) {
  Type("ラーメン", 0);
  while (!search_.Step(Source(), 1000)) {
  }
  ASSERT_EQ(search_.MatchCount(), 10u);
  search_.LinesDropped(101);  // lines 0 and 100 go
  EXPECT_EQ(search_.MatchCount(), 8u);
  // The source is cut the same way, so its line numbers agree with the search's.
  lines_.erase(lines_.begin(), lines_.begin() + 101);
  lines_.push_back(Sjis("ﾗｰﾒﾝ ラーメン"));
  search_.LineAdded();
  EXPECT_FALSE(search_.Complete());
  EXPECT_TRUE(search_.Step(Source(), 1000));
  // The new line holds the word twice, so occurrences are counted: 8 + 2 = 10.
  EXPECT_EQ(search_.MatchCount(), 10u);
}

}  // namespace
}  // namespace zeph
