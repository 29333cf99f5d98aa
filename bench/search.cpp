// The search highlight over a log of 100,000 lines, as the search box
// drives it: the first match near the view for a new word, each keystroke
// that narrows the word, and the pass that counts every match. The
// baseline is one pass over the whole log from the top, which is what a
// keystroke cost before the search kept what it knew.
#include <benchmark/benchmark.h>

#include <string>

#include "display/incremental_search.h"
#include "display/line_builder.h"
#include "display/line_store.h"
#include "display/url_detector.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

constexpr int kLines = 100'000;

TLogLineSource ChatLine(int i) {
  static const char* const kBodies[] = {
      "今日はラーメンを食べに行きました", "ﾗｰﾒﾝ屋さんの行列がすごい", "テストです、よろしくお願いします",
      "see http://example.jp/page for details", "ＩＲＣで会いましょう", "そろそろ寝ます〜", "了解です",
      "明日の会議は10時からです"};
  TLogLineSource source;
  source.time = "12:34 ";
  source.nick = "nick" + std::to_string(i % 50);
  source.nick_piece = "<" + source.nick + "> ";
  source.body = Sjis(kBodies[i % 8]) + " #" + std::to_string(i);
  return source;
}

struct TChatLog {
  TLineBuilder builder{TUrlDetector::Shared(), nullptr};
  TLineStore store{builder};
  TLineReader reader{store};
  TLineTextSource lines = [this](size_t line) -> std::string_view { return reader.Read(line).text; };

  TChatLog() {
    store.SetMaxLines(0);
    for (int i = 0; i < kLines; ++i) store.AddLine(ChatLine(i), false);
  }
  // The view at the end of the log.
  size_t Origin() const { return store.Count() - 30; }
};

TChatLog& Log() {
  static TChatLog log;
  return log;
}

std::vector<std::string> Words(const char* utf8, TFoldOptions options = {}) {
  return FoldWords({Sjis(utf8)}, options);
}

// Before: every keystroke searched from the top, and a word found only far
// from the top cost a pass over the whole log.
void BM_Baseline_PassFromTheTop(benchmark::State& state) {
  TChatLog& log = Log();
  const std::vector<std::string> words = Words("#99999");
  for (auto _ : state) {
    auto match = FindHighlightInLog(log.store.Count(), log.lines, words, {}, true, TLogPos{});
    benchmark::DoNotOptimize(match);
  }
}
BENCHMARK(BM_Baseline_PassFromTheTop)->Unit(benchmark::kMillisecond);

// A new word, the first match near the view.
void BM_Keystroke_FirstMatchNearTheView(benchmark::State& state) {
  TChatLog& log = Log();
  TIncrementalSearch search;
  for (auto _ : state) {
    search.Clear();  // a new word: nothing known
    search.SetWords(Words("ラーメン"), {}, log.Origin(), log.store.Count());
    benchmark::DoNotOptimize(search.FindNear(log.lines, 100'000));
  }
}
BENCHMARK(BM_Keystroke_FirstMatchNearTheView)->Unit(benchmark::kMillisecond);

// Typing "ﾗｰﾒﾝ屋" one character after another after the count of "ﾗ"
// completed: each keystroke narrows and reads only the lines that still
// may match, nearest the view first. Time per keystroke.
void BM_Keystroke_Narrowing(benchmark::State& state) {
  TChatLog& log = Log();
  const char* const kTyped[] = {"ﾗｰ", "ﾗｰﾒ", "ﾗｰﾒﾝ", "ﾗｰﾒﾝ屋"};
  TIncrementalSearch search;
  for (auto _ : state) {
    state.PauseTiming();
    search.SetWords(Words("ﾗ"), {}, log.Origin(), log.store.Count());
    while (!search.Step(log.lines, 100'000)) {
    }
    state.ResumeTiming();
    for (const char* typed : kTyped) {
      search.SetWords(Words(typed), {}, log.Origin(), log.store.Count());
      benchmark::DoNotOptimize(search.FindNear(log.lines, 100'000));
    }
  }
  // Items are keystrokes: their rate gives the time of one.
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_Keystroke_Narrowing)->Unit(benchmark::kMillisecond);

// The pass that counts every match, in the slices the view gives it.
void BM_FullCount(benchmark::State& state) {
  TChatLog& log = Log();
  TIncrementalSearch search;
  for (auto _ : state) {
    search.Clear();
    search.SetWords(Words("ラーメン", {.kana = true}), {.kana = true}, log.Origin(), log.store.Count());
    while (!search.Step(log.lines, 1024)) {
    }
    benchmark::DoNotOptimize(search.MatchCount());
  }
}
BENCHMARK(BM_FullCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeph

BENCHMARK_MAIN();
