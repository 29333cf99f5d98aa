/*
 * Tracks, for each log line, what is known of it against the current search words, filling this in
 * as lines are read outward from an origin line. SetWords either keeps the earlier results, when
 * the new words narrow the old ones, or resets every line to unknown. FindNear and Step both call
 * Walk, which reads chunks through ReadRange and keeps the unknown and match counters up to date.
 * LineAdded and LinesDropped keep the per-line deques and the walk bounds lined up with the log.
 */
#include "display/incremental_search.h"

#include <algorithm>

namespace zeph {

// Narrowing needs the same options, the same number of words, and each new word containing the old
// word at the same place. {"ab"} then {"abc"} narrows, while {"ab"} then {"xb"} does not; with no
// old words nothing narrows.
bool TIncrementalSearch::Narrows(const std::vector<std::string>& words, TFoldOptions options) const {
  if (options != options_ || words.size() != words_.size() || words_.empty()) return false;
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].find(words_[i]) == std::string::npos) return false;
  return true;
}

void TIncrementalSearch::SetWords(std::vector<std::string> words, TFoldOptions options, size_t origin,
                                  size_t count) {
  if (words.empty()) {
    Clear();
    return;
  }
  // The kept states are reused only when they cover exactly count lines.
  if (Narrows(words, options) && state_.size() == count) {
    // A line that held none of the shorter words holds none of these.
    if (words != words_) {
      // Matching lines go back to candidate so they are read again, while unknown and empty lines
      // keep their state; identical words keep everything.
      for (size_t line = 0; line < count; ++line) {
        if (state_[line] != kMatching) continue;
        state_[line] = kCandidate;
        hits_[line] = 0;
        ++unknown_;
      }
      matches_ = 0;
    }
  } else {
    state_.assign(count, kUnknown);
    hits_.assign(count, 0);
    unknown_ = count;
    matches_ = 0;
  }
  words_ = std::move(words);
  options_ = options;
  matcher_ = TFoldedMatcher(options);
  // The origin is clamped into the log: origin 500 in a log of 100 lines becomes 99, and an empty
  // log gives 0.
  origin_ = count == 0 ? 0 : std::min(origin, count - 1);
  above_ = below_ = origin_;
  walk_matched_ = false;
}

bool TIncrementalSearch::ReadRange(const TLineTextSource& lines, size_t from, size_t to) {
  bool matched = false;
  for (size_t line = from; line < to; ++line) {
    TState& state = state_[line];
    if (state == kEmpty || state == kMatching) continue;
    size_t hits = matcher_.Count(lines(line), words_);
    state = hits ? kMatching : kEmpty;
    hits_[line] = static_cast<std::uint32_t>(hits);
    matches_ += hits;
    --unknown_;
    matched = matched || hits;
  }
  return matched;
}

bool TIncrementalSearch::Walk(const TLineTextSource& lines, size_t budget, bool stop_at_match) {
  const size_t count = state_.size();
  bool matched = false;
  // The budget is checked only between rounds, so one round can read up to two chunks beyond it.
  // read counts the whole range, including lines skipped because they are already known.
  for (size_t read = 0; read < budget && (above_ > 0 || below_ < count) && !(stop_at_match && matched);) {
    if (below_ < count) {
      size_t to = std::min(count, below_ + kChunkLines);
      matched = ReadRange(lines, below_, to) || matched;
      read += to - below_;
      below_ = to;
    }
    if (above_ > 0) {
      size_t from = above_ > kChunkLines ? above_ - kChunkLines : 0;
      matched = ReadRange(lines, from, above_) || matched;
      read += above_ - from;
      above_ = from;
    }
  }
  walk_matched_ = walk_matched_ || matched;
  return above_ == 0 && below_ == count;
}

std::optional<size_t> TIncrementalSearch::FindNear(const TLineTextSource& lines, size_t budget) {
  Walk(lines, budget, true);
  if (!walk_matched_) return std::nullopt;
  // The nearest of the walked lines, the one below winning a tie.
  for (size_t distance = 0; distance <= std::max(below_ - origin_, origin_ - above_); ++distance) {
    size_t down = origin_ + distance;
    if (down < below_ && state_[down] == kMatching) return down;
    if (distance > 0 && distance <= origin_ - above_ && state_[origin_ - distance] == kMatching)
      return origin_ - distance;
  }
  return std::nullopt;
}

bool TIncrementalSearch::Step(const TLineTextSource& lines, size_t budget) {
  Walk(lines, budget, false);
  return Complete();
}

void TIncrementalSearch::LineAdded() {
  // An inactive search ignores new lines. In an active one the new line is unknown, so Complete is
  // false until a walk reads it.
  if (!Active()) return;
  state_.push_back(kUnknown);
  hits_.push_back(0);
  ++unknown_;
}

void TIncrementalSearch::Forget(size_t line) {
  if (state_[line] == kUnknown || state_[line] == kCandidate) --unknown_;
  matches_ -= hits_[line];
}

// The counters are reduced before the lines are erased, and the walk bounds and origin shift down,
// clamped at 0.
void TIncrementalSearch::LinesDropped(size_t count) {
  count = std::min(count, state_.size());
  for (size_t line = 0; line < count; ++line) Forget(line);
  state_.erase(state_.begin(), state_.begin() + static_cast<std::ptrdiff_t>(count));
  hits_.erase(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(count));
  auto shift = [count](size_t& line) { line = line > count ? line - count : 0; };
  shift(above_);
  shift(below_);
  shift(origin_);
}

void TIncrementalSearch::Clear() {
  words_.clear();
  state_.clear();
  hits_.clear();
  unknown_ = matches_ = 0;
  above_ = below_ = origin_ = 0;
  walk_matched_ = false;
}

}  // namespace zeph
