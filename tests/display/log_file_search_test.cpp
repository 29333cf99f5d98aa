/*
 * Checks the search over saved log files. TLogFileSearch walks a folder's dated logs newest first,
 * step by step under a byte budget, and reports each line that holds the query text within the
 * target and date limits. Each log gets a TLogIndex on disk, made of blocks with bit sets over
 * folded text, plus a folded copy of the log; a TLogIndexCache holds them in memory.
 * UpdateLogIndex builds or extends an index in slices, and LoadLogIndex and ParseLogIndex turn
 * down indexes that do not fit. The tests compare results with plain matching of every line by
 * TFoldedMatcher.
 */
#include "display/log_file_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/sjis.h"
#include "support/temp_dir.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

class LogFileSearchTest : public testing::Test {
 protected:
  void Write(const std::string& relative, const std::vector<std::string>& lines, bool append = false) {
    fs::path path = dir_.Path() / relative;
    fs::create_directories(path.parent_path());
    // Binary mode keeps the CRLF endings exactly as written.
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    for (const std::string& line : lines) out << Sjis(line) << "\r\n";
  }
  // Steps the search until it reports no more work; the budget caps what each step reads.
  std::vector<TLogFileHit> Search(TLogFileQuery query, size_t budget = 1 << 20) {
    TLogFileSearch search(dir_.Path(), std::move(query), cache_);
    std::vector<TLogFileHit> hits;
    while (search.Step(budget, hits)) {
    }
    // Every file is expected to be finished once the search stops.
    EXPECT_EQ(search.FilesDone(), search.FileCount());
    return hits;
  }
  static std::string Where(const TLogFileHit& hit) { return hit.relative + ":" + std::to_string(hit.line); }
  static std::vector<std::string> Places(const std::vector<TLogFileHit>& hits) {
    std::vector<std::string> places;
    for (const TLogFileHit& hit : hits) places.push_back(Where(hit));
    return places;
  }

  test::TTempDir dir_;
  TLogIndexCache cache_;
};

TEST_F(LogFileSearchTest, FindsByTextTargetAndDateNewestFirst) {
  Write("#abc/20080305-Srv.txt", {"--------2008/03/05 10:00:00 ログを開始", "10:01 <a> ﾗｰﾒﾝ食べたい", "10:02 <b> no"});
  Write("#abc/20080306-Srv.txt", {"11:00 <a> らーめん", "11:01 <b> ラーメン！"});
  Write("#xyz/20080306-Srv.txt", {"12:00 <c> ラーメン"});
  Write("Talk/20080307-bob-Srv.txt", {"13:00 <bob> RAMEN ラーメン"});
  Write("notes.log", {"ラーメン"});  // not a log file

  TLogFileQuery query;
  query.text = Sjis("ラーメン");
  // Results come newest date first. Without options, the half-width "ﾗｰﾒﾝ" matches but the
  // hiragana "らーめん" does not.
  EXPECT_EQ(Places(Search(query)), (std::vector<std::string>{"Talk/20080307-bob-Srv.txt:1", "#abc/20080306-Srv.txt:2",
                                                            "#xyz/20080306-Srv.txt:1", "#abc/20080305-Srv.txt:2"}));
  query.options.kana = true;
  // With kana, "らーめん" matches too; the target matches the "#abc" folder whatever the case, and
  // to_date keeps 20080307 out.
  query.target = "#ABC";
  query.to_date = 20080306;
  std::vector<TLogFileHit> hits = Search(query);
  EXPECT_EQ(Places(hits), (std::vector<std::string>{"#abc/20080306-Srv.txt:1", "#abc/20080306-Srv.txt:2",
                                                   "#abc/20080305-Srv.txt:2"}));
  EXPECT_EQ(hits.back().date, 20080305);
  EXPECT_EQ(hits.back().text, Sjis("10:01 <a> ﾗｰﾒﾝ食べたい"));
  // "10:01 <a> " is ten bytes, and the four half-width characters take one byte each, giving 10 to
  // 14.
  EXPECT_EQ(hits.back().match, (TTextRange{10, 14})) << "the half-width bytes";
  query.from_date = 20080306;
  // A to_date of 0 sets no upper limit, leaving the two hits of 20080306.
  query.to_date = 0;
  EXPECT_EQ(Search(query).size(), 2u);
}

// Every log gets its index beside the logs; a log that grew is read from
// where its index ended, one that was replaced is read again.
TEST_F(LogFileSearchTest, TheIndexFollowsTheLogs) {
  std::vector<std::string> day;
  for (int i = 0; i < 200; ++i) day.push_back("10:00 <a> line " + std::to_string(i));
  Write("#abc/20240101-Srv.txt", day);
  TLogFileQuery query;
  query.text = "needle";
  EXPECT_TRUE(Search(query).empty());
  const fs::path log = dir_.Path() / "#abc/20240101-Srv.txt";
  const fs::path index_file = IndexFileOf(dir_.Path(), log);
  // The first search writes the index file even though nothing was found.
  ASSERT_TRUE(fs::exists(index_file));
  std::optional<TLogIndex> saved = LoadLogIndex(index_file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Lines(), 200u);
  // size records the log's byte length at indexing time.
  EXPECT_EQ(saved->size, fs::file_size(log));

  Write("#abc/20240101-Srv.txt", {"10:05 <b> a Needle here"}, true);
  size_t read = 0;
  TLogIndex grown = *saved;
  // Extends a copy of the saved index with the new line and reports how many bytes were read.
  ASSERT_EQ(UpdateLogIndex(grown, log, FoldedCopyOf(index_file), 1 << 20, &read), TIndexUpdate::kDone);
  EXPECT_LT(read, fs::file_size(log) / 2) << "only the short last block and the new line";
  EXPECT_EQ(Places(Search(query)), (std::vector<std::string>{"#abc/20240101-Srv.txt:201"}));

  // A new process, a replaced log: the index on disk is not believed.
  cache_.clear();
  Write("#abc/20240101-Srv.txt", {"10:00 <c> needle first"});
  // The one-line log is found, and its index is rewritten with one line.
  EXPECT_EQ(Places(Search(query)), (std::vector<std::string>{"#abc/20240101-Srv.txt:1"}));
  EXPECT_EQ(LoadLogIndex(index_file)->Lines(), 1u);

  // A broken index file is made again.
  std::ofstream(index_file, std::ios::trunc) << "ZLX1 broken";
  cache_.clear();
  EXPECT_EQ(Search(query).size(), 1u);
  EXPECT_EQ(LoadLogIndex(index_file)->Lines(), 1u);
}

// The folded copy and the index only pass over lines: every search finds
// what matching every line of every log finds, the same lines and the
// same bytes, whether the index is made in one go or in slices, read from
// its files, or cannot be written at all.
TEST_F(LogFileSearchTest, FindsWhatMatchingEveryLineFinds) {
  static const char* const kPieces[] = {"らーめん", "ラーメン", "ﾗｰﾒﾝ", "ｶﾞｯｺｳ", "がっこう", "カ゛ッコウ", "ＡＢＣ", "abc",
                                        "Abc", "〜", "～", "ﾊﾟﾝ", "はん", "ぱん", "漢字", " ", "う゛", "ヴ", "ｳﾞ", "x"};
  // A fixed seed gives the same logs on every run.
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  std::vector<std::pair<std::string, std::vector<std::string>>> logs;  // newest first
  for (int day = 9; day >= 1; --day) {
    std::vector<std::string> lines;
    for (int line = 0; line < 150; ++line) {
      std::string text = "10:00 <a> ";
      // Each line holds line % 5 + 1 pieces, so one to five.
      for (int n = line % 5; n >= 0; --n) text += kPieces[piece(random)];
      lines.push_back(text);
    }
    // Days run from 9 down to 1, the same newest-first order the search reports.
    logs.emplace_back("#abc/2024010" + std::to_string(day) + "-Srv.txt", lines);
    Write(logs.back().first, lines);
  }
  auto expected = [&](const TLogFileQuery& query) {
    const std::vector<std::string> words = FoldWords({query.text}, query.options);
    TFoldedMatcher matcher(query.options);
    std::vector<std::string> found;
    for (const auto& [relative, lines] : logs) {
      for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<TTextRange> ranges;
        // Only the first range is kept, since a hit carries a single match.
        matcher.FindAll(Sjis(lines[i]), words, ranges);
        if (!ranges.empty())
          found.push_back(relative + ":" + std::to_string(i + 1) + "@" + std::to_string(ranges[0].start) + "-" +
                          std::to_string(ranges[0].end));
      }
    }
    return found;
  };
  auto found = [&](const TLogFileQuery& query, size_t budget) {
    std::vector<std::string> places;
    for (const TLogFileHit& hit : Search(query, budget))
      places.push_back(Where(hit) + "@" + std::to_string(hit.match.start) + "-" + std::to_string(hit.match.end));
    return places;
  };
  auto check_every_query = [&](const char* how) {
    for (const char* text : {"らーめん", "ｶﾞｯｺｳ", "abc", "ABC", "〜", "ぱん", "ﾝ ", "x漢", "ヴ", "う"}) {
      for (TFoldOptions options : {TFoldOptions{}, TFoldOptions{.match_case = true}, TFoldOptions{.kana = true}}) {
        TLogFileQuery query;
        query.text = Sjis(text);
        query.options = options;
        const std::vector<std::string> want = expected(query);
        EXPECT_EQ(found(query, 1 << 20), want) << how << " " << text << " " << options.match_case << options.kana;
      }
    }
  };
  // Made in slices of a few lines, then read from the index files.
  TLogFileQuery first;
  first.text = Sjis("らーめん");
  // A budget of 200 makes the first search build each index in many small slices.
  EXPECT_EQ(found(first, 200), expected(first));
  check_every_query("made in slices");
  cache_.clear();
  check_every_query("read from the files");

  // Without a folder for the index there is no copy: the logs are folded.
  cache_.clear();
  fs::remove_all(dir_.Path() / ".index");
  // A plain file where the index folder would go stops any index from being written.
  std::ofstream(dir_.Path() / ".index") << "not a folder";
  check_every_query("without a copy");
}

// An index made in slices is the index made in one go, and its copy is
// the log folded; a line not yet ended waits for its end.
TEST_F(LogFileSearchTest, TheIndexIsMadeInSlices) {
  std::vector<std::string> day;
  for (int i = 0; i < 300; ++i) day.push_back("10:00 <a> ﾗｰﾒﾝ " + std::to_string(i));
  Write("#abc/20240101-Srv.txt", day);
  const fs::path log = dir_.Path() / "#abc/20240101-Srv.txt";
  // Appended without CRLF, so this last line is not ended.
  std::ofstream(log, std::ios::binary | std::ios::app) << "10:01 <b> not ended";
  const fs::path whole_copy = dir_.Path() / "whole.fold";
  const fs::path sliced_copy = dir_.Path() / "sliced.fold";
  TLogIndex whole;
  // Built in one go, the index leaves the unended line out: 300 lines.
  ASSERT_EQ(UpdateLogIndex(whole, log, whole_copy, 1 << 20), TIndexUpdate::kDone);
  EXPECT_EQ(whole.Lines(), 300u);
  TLogIndex sliced;
  int slices = 1;
  size_t read = 0;
  while (UpdateLogIndex(sliced, log, sliced_copy, 500, &read) == TIndexUpdate::kPartial) {
    // Each slice reads about its budget of 500 bytes plus at most a short block again, so under
    // 2500.
    EXPECT_LT(read, 2500u) << "a slice and at most a short block read again";
    ++slices;
  }
  EXPECT_GT(slices, 8);
  EXPECT_EQ(sliced, whole);
  std::ifstream in(log, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // whole.size stops before the unended line, so the log cut there is exactly what the copy folds.
  text.resize(whole.size);
  std::ifstream copy(sliced_copy, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>()), LooseFold(text));

  std::ofstream(log, std::ios::binary | std::ios::app) << "\r\n";
  // Once the line is ended it is taken: 301 lines, and both sizes match their files.
  ASSERT_EQ(UpdateLogIndex(sliced, log, sliced_copy, 1000), TIndexUpdate::kDone);
  EXPECT_EQ(sliced.Lines(), 301u);
  EXPECT_EQ(sliced.size, fs::file_size(log));
  EXPECT_EQ(sliced.folded_size, fs::file_size(sliced_copy));
}

// An index whose copy was cut short or whose blocks do not follow each
// other is not believed.
TEST_F(LogFileSearchTest, ABrokenIndexIsMadeAgain) {
  std::vector<std::string> day(200, "10:00 <a> needle");
  Write("#abc/20240101-Srv.txt", day);
  TLogFileQuery query;
  query.text = "needle";
  EXPECT_EQ(Search(query).size(), 200u);
  const fs::path index_file = IndexFileOf(dir_.Path(), dir_.Path() / "#abc/20240101-Srv.txt");
  std::optional<TLogIndex> saved = LoadLogIndex(index_file);
  ASSERT_TRUE(saved);
  const std::string bytes = LogIndexBytes(*saved);
  // The bytes parse back to the same index.
  EXPECT_EQ(ParseLogIndex(bytes), saved);
  TLogIndex shuffled = *saved;
  std::swap(shuffled.blocks[0], shuffled.blocks[1]);
  // Blocks out of offset order are turned down.
  EXPECT_FALSE(ParseLogIndex(LogIndexBytes(shuffled)));
  TLogIndex beyond = *saved;
  beyond.blocks.back().offset = beyond.size + 100;
  // A block that starts past the log's end is turned down.
  EXPECT_FALSE(ParseLogIndex(LogIndexBytes(beyond)));
  EXPECT_FALSE(ParseLogIndex(bytes.substr(0, bytes.size() - 1)));

  // A copy one byte short of folded_size makes the index fail to load.
  fs::resize_file(FoldedCopyOf(index_file), saved->folded_size - 1);
  EXPECT_FALSE(LoadLogIndex(index_file));
  cache_.clear();
  EXPECT_EQ(Search(query).size(), 200u);
  // The search makes the copy again at its full size.
  EXPECT_EQ(fs::file_size(FoldedCopyOf(index_file)), saved->folded_size);
}

TEST_F(LogFileSearchTest, TheIndexPassesOverBlocksWithoutTheWords) {
  TLogIndex index;
  TLogIndexBlock block;
  std::string folded = LooseFold(Sjis("がっこう ABC"));
  // Marks the block with the bits of the folded text.
  for (std::uint32_t bit : IndexBitsOf(folded)) block.Set(bit);
  auto holds = [&](const char* word) {
    std::vector<std::uint32_t> bits = IndexBitsOf(LooseFold(Sjis(word)));
    // A word may be in the block only if all of its bits are set; one missing bit rules it out.
    return std::all_of(bits.begin(), bits.end(), [&](std::uint32_t bit) { return block.Has(bit); });
  };
  // Folding lets the half-width katakana, the lower-case letters and the katakana "ガッ" meet the
  // block's hiragana and capitals.
  for (const char* word : {"ｶﾞｯｺｳ", "abc", "ガッ", "こ"}) EXPECT_TRUE(holds(word)) << word;
  EXPECT_FALSE(holds("xyz"));
  // "ABD" shares "AB", but at least one of its bits is missing.
  EXPECT_FALSE(holds("ABD"));
}

TEST(LogFileDateTest, TheFirstEightDigitDay) {
  EXPECT_EQ(LogFileDate("20080305-Srv.txt"), 20080305);
  EXPECT_EQ(LogFileDate("chan123-20240131.txt"), 20240131);
  // The nine-digit run and 20241301, whose month is 13, are both passed over.
  EXPECT_EQ(LogFileDate("123456789-20241301-20240102.txt"), 20240102);
  // A name with no such day gives 0.
  EXPECT_EQ(LogFileDate("notes.txt"), 0);
}

}  // namespace
}  // namespace zeph
