#include "display/log_file_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    for (const std::string& line : lines) out << Sjis(line) << "\r\n";
  }
  std::vector<TLogFileHit> Search(TLogFileQuery query, size_t budget = 1 << 20) {
    TLogFileSearch search(dir_.Path(), std::move(query), cache_);
    std::vector<TLogFileHit> hits;
    while (search.Step(budget, hits)) {
    }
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
  EXPECT_EQ(Places(Search(query)), (std::vector<std::string>{"Talk/20080307-bob-Srv.txt:1", "#abc/20080306-Srv.txt:2",
                                                            "#xyz/20080306-Srv.txt:1", "#abc/20080305-Srv.txt:2"}));
  query.options.kana = true;
  query.target = "#ABC";
  query.to_date = 20080306;
  std::vector<TLogFileHit> hits = Search(query);
  EXPECT_EQ(Places(hits), (std::vector<std::string>{"#abc/20080306-Srv.txt:1", "#abc/20080306-Srv.txt:2",
                                                   "#abc/20080305-Srv.txt:2"}));
  EXPECT_EQ(hits.back().date, 20080305);
  EXPECT_EQ(hits.back().text, Sjis("10:01 <a> ﾗｰﾒﾝ食べたい"));
  EXPECT_EQ(hits.back().match, (TTextRange{10, 14})) << "the half-width bytes";
  query.from_date = 20080306;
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
  ASSERT_TRUE(fs::exists(index_file));
  std::optional<TLogIndex> saved = LoadLogIndex(index_file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Lines(), 200u);
  EXPECT_EQ(saved->size, fs::file_size(log));

  Write("#abc/20240101-Srv.txt", {"10:05 <b> a Needle here"}, true);
  size_t read = 0;
  TLogIndex grown = *saved;
  ASSERT_TRUE(UpdateLogIndex(grown, log, &read));
  EXPECT_LT(read, fs::file_size(log) / 2) << "only the short last block and the new line";
  EXPECT_EQ(Places(Search(query)), (std::vector<std::string>{"#abc/20240101-Srv.txt:201"}));

  // A new process, a replaced log: the index on disk is not believed.
  cache_.clear();
  Write("#abc/20240101-Srv.txt", {"10:00 <c> needle first"});
  EXPECT_EQ(Places(Search(query)), (std::vector<std::string>{"#abc/20240101-Srv.txt:1"}));
  EXPECT_EQ(LoadLogIndex(index_file)->Lines(), 1u);

  // A broken index file is made again.
  std::ofstream(index_file, std::ios::trunc) << "ZLX1 broken";
  cache_.clear();
  EXPECT_EQ(Search(query).size(), 1u);
  EXPECT_EQ(LoadLogIndex(index_file)->Lines(), 1u);
}

TEST_F(LogFileSearchTest, TheIndexPassesOverBlocksWithoutTheWords) {
  TLogIndex index;
  TLogIndexBlock block;
  std::string folded = LooseFold(Sjis("がっこう ABC"));
  for (std::uint32_t bit : IndexBitsOf(folded)) block.Set(bit);
  auto holds = [&](const char* word) {
    std::vector<std::uint32_t> bits = IndexBitsOf(LooseFold(Sjis(word)));
    return std::all_of(bits.begin(), bits.end(), [&](std::uint32_t bit) { return block.Has(bit); });
  };
  for (const char* word : {"ｶﾞｯｺｳ", "abc", "ガッ", "こ"}) EXPECT_TRUE(holds(word)) << word;
  EXPECT_FALSE(holds("xyz"));
  EXPECT_FALSE(holds("ABD"));
}

TEST(LogFileDateTest, TheFirstEightDigitDay) {
  EXPECT_EQ(LogFileDate("20080305-Srv.txt"), 20080305);
  EXPECT_EQ(LogFileDate("chan123-20240131.txt"), 20240131);
  EXPECT_EQ(LogFileDate("123456789-20241301-20240102.txt"), 20240102);
  EXPECT_EQ(LogFileDate("notes.txt"), 0);
}

}  // namespace
}  // namespace zeph
