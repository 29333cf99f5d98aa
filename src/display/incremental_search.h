#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "display/log_search.h"

// The search highlight as the user types it into a long log. Each
// keystroke looks for the match nearest to where the user is, a bounded
// number of lines at a time, and keeps what it learnt: when the new words
// only narrow the last ones (each word grew), the lines that did not match
// before are not read again. A pass in slices completes the count of the
// matches, and follows the log as lines come and go.
namespace zeph {

class TIncrementalSearch {
 public:
  // Lines are read in chunks of this many, in order, so that a store's
  // reader goes from one line to the next.
  static constexpr size_t kChunkLines = 128;

  // New words (folded by FoldWords with options) around the line `origin`
  // of a log of `count` lines. What is known of the last words is kept
  // when these narrow them; otherwise the search starts afresh.
  void SetWords(std::vector<std::string> words, TFoldOptions options, size_t origin, size_t count);
  const std::vector<std::string>& Words() const { return words_; }
  bool Active() const { return !words_.empty(); }

  // Reads outward from the origin, a chunk below and then a chunk above,
  // until a chunk holds a matching line or `budget` lines were read; gives
  // the matching line nearest to the origin known by then.
  std::optional<size_t> FindNear(const TLineTextSource& lines, size_t budget);
  // One slice of the pass: reads up to `budget` lines; true once every
  // line is known.
  bool Step(const TLineTextSource& lines, size_t budget);
  bool Complete() const { return unknown_ == 0; }
  // The outward walk has passed every line.
  bool Walked() const { return above_ == 0 && below_ == state_.size(); }
  // The matches (occurrences) in the lines known so far.
  size_t MatchCount() const { return matches_; }
  // Whether a line is known to hold no match: steps may pass over it.
  bool KnownEmpty(size_t line) const { return line < state_.size() && state_[line] == kEmpty; }

  // The log's changes: a line appended at the end, the oldest dropped.
  void LineAdded();
  void LinesDropped(size_t count);
  void Clear();

 private:
  // What is known of a line: not read; read and empty; read and matching
  // (hits_ holds its matches); matched broader words and must be read again.
  enum TState : std::uint8_t { kUnknown, kEmpty, kMatching, kCandidate };

  bool Narrows(const std::vector<std::string>& words, TFoldOptions options) const;
  // Reads the lines [from, to) that are not known yet; true when one matches.
  bool ReadRange(const TLineTextSource& lines, size_t from, size_t to);
  // Walks on outward, a chunk below and a chunk above at a time, for up to
  // `budget` lines (stopping after a chunk with a match when asked); true
  // once the walk covers the log.
  bool Walk(const TLineTextSource& lines, size_t budget, bool stop_at_match);
  void Forget(size_t line);

  std::vector<std::string> words_;
  TFoldOptions options_;
  std::deque<TState> state_;
  std::deque<std::uint32_t> hits_;
  size_t unknown_ = 0;  // lines in state kUnknown or kCandidate
  size_t matches_ = 0;
  // The outward walk: lines [above_, below_) were walked.
  size_t above_ = 0;
  size_t below_ = 0;
  size_t origin_ = 0;
  bool walk_matched_ = false;  // a walked line matched
  TFoldedMatcher matcher_{TFoldOptions{}};
  std::vector<TTextRange> found_;
};

}  // namespace zeph
