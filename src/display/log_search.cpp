/*
 * Finds folded words in the lines of a log for the find dialog and the highlight step.
 * TFoldedMatcher folds each line into buffers it reuses, and maps folded matches back to the
 * line's own bytes through origins_. ForEachWord keeps only hits that begin a character. FindInLog
 * and FindHighlightInLog each wrap the matcher in a per-line search that picks one match relative
 * to a start or a limit. They hand that search to WalkLines, which visits lines from a position in
 * one direction and, with wrap, once more from the other end.
 */
#include "display/log_search.h"

#include "platform/sjis.h"

namespace zeph {
namespace {

// What one line offers to a search: the match in the line's (folded) text
// that starts at or after `from` (downward) or before `limit` (upward).
using TLineSearch = std::function<std::optional<TTextRange>(std::string_view text, size_t from, size_t limit)>;

// Walks the lines from `from` in one direction, then once more from the
// other end when `wrap` is on, down to the line it started from.
std::optional<TLogMatch> WalkLines(size_t count, const TLineTextSource& lines, bool downward, bool wrap,
                                   TLogPos from, const TLineSearch& search) {
  if (count == 0) return std::nullopt;
  constexpr size_t kNoLimit = static_cast<size_t>(-1);
  if (downward) {
    for (size_t line = from.line; line < count; ++line) {
      // Only the starting line is searched from an offset. Every later line is searched from its
      // start.
      size_t start = line == from.line ? from.offset : 0;
      if (auto range = search(lines(line), start, kNoLimit)) return TLogMatch{line, *range};
    }
    if (!wrap) return std::nullopt;
    // The wrap pass searches the starting line again from its start, so a match before from on
    // that line is still found.
    for (size_t line = 0; line < count && line <= from.line; ++line)
      if (auto range = search(lines(line), 0, kNoLimit)) return TLogMatch{line, *range};
    return std::nullopt;
  }
  // The default upward start, line count, is clamped to the last line. Since that line no longer
  // equals from.line, it is searched with no limit.
  size_t first = from.line < count ? from.line : count - 1;
  for (size_t line = first + 1; line-- > 0;) {
    size_t limit = line == from.line ? from.offset : kNoLimit;
    if (auto range = search(lines(line), 0, limit)) return TLogMatch{line, *range};
  }
  if (!wrap) return std::nullopt;
  // Goes from the last line down to the first line searched, which is searched again without a
  // limit.
  for (size_t line = count; line-- > first;)
    if (auto range = search(lines(line), 0, kNoLimit)) return TLogMatch{line, *range};
  return std::nullopt;
}

}  // namespace

namespace {

// Occurrences of word in text from `from` on that start at a character,
// in order: the fast byte search finds the candidates, and a walk over the
// characters, never going back, tells which of them start a character.
template <class Visit>
void ForEachWord(std::string_view text, std::string_view word, size_t from, Visit visit) {
  // An empty word yields no hits.
  if (word.empty()) return;
  size_t boundary = 0;
  // Searching again from hit + 1 lets occurrences overlap.
  for (size_t hit = text.find(word, from); hit != std::string_view::npos; hit = text.find(word, hit + 1)) {
    while (boundary < hit) boundary += SjisCharLength(text, boundary);
    if (boundary == hit && !visit(hit)) return;
  }
}

}  // namespace

std::optional<size_t> FindWord(std::string_view text, std::string_view word, size_t from) {
  std::optional<size_t> found;
  ForEachWord(text, word, from, [&](size_t pos) {
    found = pos;
    return false;
  });
  return found;
}

void FindAllWords(std::string_view text, std::string_view word, std::vector<TTextRange>& out) {
  ForEachWord(text, word, 0, [&](size_t pos) {
    out.push_back({pos, pos + word.size()});
    return true;
  });
}

std::vector<std::string> FoldWords(const std::vector<std::string>& words, TFoldOptions options) {
  std::vector<std::string> folded;
  for (const std::string& word : words)
    if (!word.empty()) folded.push_back(FoldedText(word, options));
  return folded;
}

void TFoldedMatcher::FindAll(std::string_view text, const std::vector<std::string>& words,
                             std::vector<TTextRange>& out) {
  // Contains is a cheaper first test. The line is folded a second time only when some word occurs,
  // this time recording origins.
  if (!Contains(text, words)) return;
  FoldText(text, options_, folded_, &origins_);
  for (const std::string& word : words) {
    found_.clear();
    FindAllWords(folded_, word, found_);
    // Folded start and end are mapped back to the line's bytes, so a range can differ in length
    // from the folded word.
    for (const TTextRange& range : found_) out.push_back({origins_[range.start], origins_[range.end]});
  }
}

bool TFoldedMatcher::Contains(std::string_view text, const std::vector<std::string>& words) {
  FoldText(text, options_, folded_);
  for (const std::string& word : words)
    if (FindWord(folded_, word)) return true;
  return false;
}

size_t TFoldedMatcher::Count(std::string_view text, const std::vector<std::string>& words) {
  FoldText(text, options_, folded_);
  size_t count = 0;
  for (const std::string& word : words) {
    // Overlapping occurrences are counted, as FindAllWords would list them.
    ForEachWord(folded_, word, 0, [&](size_t) {
      ++count;
      return true;
    });
  }
  return count;
}

std::optional<TLogMatch> FindInLog(size_t count, const TLineTextSource& lines, std::string_view text,
                                   TFoldOptions options, bool downward, bool wrap, std::optional<TLogPos> from) {
  // The text becomes one folded word. Empty text gives no words and so no match.
  const std::vector<std::string> words = FoldWords({std::string(text)}, options);
  if (words.empty()) return std::nullopt;
  TFoldedMatcher matcher(options);
  std::vector<TTextRange> found;
  auto search = [&](std::string_view line, size_t start, size_t limit) -> std::optional<TTextRange> {
    found.clear();
    matcher.FindAll(line, words, found);
    std::optional<TTextRange> pick;
    for (const TTextRange& range : found) {
      if (downward ? range.start < start : range.start >= limit) continue;
      // With one word, FindAll lists matches left to right, so downward the first one kept is the
      // earliest, and upward the last one kept is the latest before the limit.
      if (!pick || !downward) pick = range;  // the first downward, the last upward
      if (downward) break;
    }
    return pick;
  };
  TLogPos start = from.value_or(downward ? TLogPos{0, 0} : TLogPos{count, 0});
  return WalkLines(count, lines, downward, wrap, start, search);
}

std::optional<TLogMatch> FindHighlightInLog(size_t count, const TLineTextSource& lines,
                                            const std::vector<std::string>& words, TFoldOptions options,
                                            bool downward, std::optional<TLogPos> from) {
  TFoldedMatcher matcher(options);
  std::vector<TTextRange> found;
  auto search = [&](std::string_view line, size_t start, size_t limit) -> std::optional<TTextRange> {
    found.clear();
    matcher.FindAll(line, words, found);
    std::optional<TTextRange> best;
    for (const TTextRange& range : found) {
      if (downward ? range.start < start : range.start >= limit) continue;
      // Matches come word by word, not in order, so each is compared. The strict comparison lets
      // the earlier word win a tie downward; upward the largest end wins.
      bool better = !best || (downward ? range.start < best->start : range.end > best->end);
      if (better) best = range;
    }
    return best;
  };
  TLogPos start = from.value_or(downward ? TLogPos{0, 0} : TLogPos{count, 0});
  return WalkLines(count, lines, downward, true, start, search);
}

}  // namespace zeph
