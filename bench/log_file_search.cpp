// Searching a year of daily log files (365 files of 20,000 lines) as the
// window "ログファイルを検索" does: the first run, which makes every index;
// later runs of a new window, which read the indexes beside the logs; and
// runs of the same window, which keep them. The baseline reads and folds
// every line of every file, which is what a search without an index costs.
// Each reports its hits (lines) and the first run the disk the indexes
// take as a share of the logs.
// The logs are made in a temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "display/log_file_search.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

constexpr int kDays = 365;
constexpr int kLinesPerDay = 20'000;

struct TYearOfLogs {
  fs::path root = fs::temp_directory_path() / ("zephlora-bench-logs-" + std::to_string(::getpid()));

  TYearOfLogs() {
    static const char* const kWords[] = {"今日は", "ラーメン", "を食べに", "行きました", "テスト", "です", "よろしく",
                                         "お願いします", "see", "http://example.jp/", "ＩＲＣ", "で会いましょう",
                                         "そろそろ", "寝ます〜", "了解", "明日の", "会議は", "10時から", "hello",
                                         "world", "ﾊﾟｿｺﾝ", "が", "壊れた", "(^^;", "ok", "www", "なるほど"};
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> count(2, 7);
    std::uniform_int_distribution<int> rare_line(0, kLinesPerDay - 1);
    for (int day = 0; day < kDays; ++day) {
      const int month = day / 31 + 1;
      const int date = 20250000 + month * 100 + day % 31 + 1;
      fs::path file = root / "#channel" / (std::to_string(date) + "-Server.txt");
      fs::create_directories(file.parent_path());
      std::string text;
      const int rare = rare_line(random);
      for (int line = 0; line < kLinesPerDay; ++line) {
        text += std::to_string(10 + line / 2000) + ":" + std::to_string(10 + line % 50) + " <nick" +
                std::to_string(line % 40) + "> ";
        for (int n = count(random); n > 0; --n) text += Sjis(kWords[word(random)]) + " ";
        if (line == rare) text += Sjis("ﾁｬｰｼｭｰ麺");
        text += std::to_string(line) + "\r\n";
      }
      std::ofstream(file, std::ios::binary) << text;
    }
  }
  ~TYearOfLogs() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

// Bytes of the files under `folder`, its hidden folders (the index) or not.
std::uintmax_t BytesUnder(const fs::path& folder, bool hidden) {
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const bool in_hidden = entry.path().lexically_relative(folder).string().starts_with(".");
    if (entry.is_regular_file() && in_hidden == hidden) bytes += entry.file_size();
  }
  return bytes;
}

TYearOfLogs& Logs() {
  static TYearOfLogs logs;
  return logs;
}

size_t Search(TLogIndexCache& cache, const char* utf8) {
  TLogFileQuery query;
  query.text = Sjis(utf8);
  query.options.kana = true;
  TLogFileSearch search(Logs().root, query, cache);
  std::vector<TLogFileHit> hits;
  while (search.Step(1 << 20, hits)) {
  }
  return hits.size();
}

constexpr const char* kRare = "チャーシュー";
// One line in 200 or so holds this pair of words.
constexpr const char* kCommon = "らーめん を食べに";

// Reads and folds every line of every log once, as a search without an
// index must; its hits are the lines the searches below must find.
void BM_Baseline_ReadAndFoldEveryLine(benchmark::State& state, const char* word) {
  const std::vector<std::string> words = FoldWords({Sjis(word)}, {.kana = true});
  Logs();
  for (auto _ : state) {
    TFoldedMatcher matcher({.kana = true});
    size_t hits = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Logs().root)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      for (std::string line; std::getline(in, line);) hits += matcher.Contains(line, words);
    }
    state.counters["hits"] = static_cast<double>(hits);
  }
}
BENCHMARK_CAPTURE(BM_Baseline_ReadAndFoldEveryLine, common, kCommon)->Unit(benchmark::kMillisecond)->Iterations(1);

// A new window: the first run makes every index and writes it beside the
// logs; the runs after it read the indexes from their files.
void BM_NewWindow(benchmark::State& state, const char* word) {
  Logs();
  for (auto _ : state) {
    TLogIndexCache cache;
    state.counters["hits"] = static_cast<double>(Search(cache, word));
  }
  // The indexes and the folded copies beside the logs, to the logs.
  state.counters["index/logs"] =
      static_cast<double>(BytesUnder(Logs().root, true)) / static_cast<double>(BytesUnder(Logs().root, false));
}
BENCHMARK_CAPTURE(BM_NewWindow, first_run, kRare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_NewWindow, rare, kRare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NewWindow, common, kCommon)->Unit(benchmark::kMillisecond);

// The same window searching again, which keeps the indexes it read.
void BM_SameWindow(benchmark::State& state, const char* word) {
  TLogIndexCache cache;
  Search(cache, word);
  for (auto _ : state) state.counters["hits"] = static_cast<double>(Search(cache, word));
}
BENCHMARK_CAPTURE(BM_SameWindow, rare, kRare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SameWindow, common, kCommon)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeph

BENCHMARK_MAIN();
