/*
 * Searches the .txt logs under the root for a text, in steps that each read about a given number
 * of bytes. The first Step lists the logs, skipping hidden entries, keeps those the target and
 * date bounds allow and sorts them newest first. Each later Step brings the current log's index up
 * to date, reads runs of candidate blocks as folded text, scans it for the loosely folded word and
 * checks each line found with the query's own folding, giving at most one hit a line. The position
 * and the open log and copy carry over between Steps.
 */
#include "display/log_file_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sjis.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// Folded bytes of candidate blocks read in one go at most.
constexpr std::uint64_t kRunBytes = 128 * 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// File names are the file system's text (UTF-8), not Shift_JIS: every
// byte is lowered on its own.
std::string LowerName(std::string name) {
  for (char& c : name) c = AsciiLower(c);
  return name;
}

// A path as UTF-8 with "/" between folders, on every system.
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

bool IsLogFile(const fs::directory_entry& entry) {
  std::error_code error;
  // Example: "x.TXT" counts, since the extension is lowered; an entry whose type cannot be read
  // counts as no log, without throwing.
  return entry.is_regular_file(error) && LowerName(Utf8Of(entry.path().extension())) == ".txt";
}

}  // namespace

int LogFileDate(const std::string& file_name) {
  for (size_t pos = 0; pos < file_name.size();) {
    if (!IsDigit(file_name[pos])) {
      ++pos;
      continue;
    }
    size_t end = pos;
    while (end < file_name.size() && IsDigit(file_name[end])) ++end;
    // A longer or shorter run is skipped whole, so a nine-digit run gives no date. Eight digits
    // whose month is 13 or day is 00 are passed over and the scan goes on; the year is not
    // checked.
    if (end - pos == 8) {
      int date = std::stoi(file_name.substr(pos, 8));
      int month = date / 100 % 100;
      int day = date % 100;
      if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return date;
    }
    pos = end;
  }
  return 0;
}

TLogFileSearch::TLogFileSearch(fs::path root, TLogFileQuery query, TLogIndexCache& cache)
    : root_(std::move(root)),
      query_(std::move(query)),
      cache_(cache),
      words_(FoldWords({query_.text}, query_.options)),
      bits_(IndexBitsOf(LooseFold(query_.text))),
      matcher_(query_.options) {
  // An empty text gives no loose word and so no searcher; NextMatch then finds nothing.
  if (!query_.text.empty()) loose_words_.push_back(LooseFold(query_.text));
  for (const std::string& word : loose_words_) searchers_.emplace_back(word.cbegin(), word.cend());
}

bool TLogFileSearch::Wanted(const TLogFile& file) const {
  if (!query_.target.empty() && LowerName(file.relative).find(LowerName(query_.target)) == std::string::npos)
    return false;
  // With either bound set, a log whose name has no date is left out.
  if ((query_.from_date || query_.to_date) && file.date == 0) return false;
  if (query_.from_date && file.date < query_.from_date) return false;
  if (query_.to_date && file.date > query_.to_date) return false;
  return true;
}

// The newest day first: what the user looks for is mostly recent.
void TLogFileSearch::ListFiles() {
  // Set first, so an empty word list ends the listing with no files and Done holds at once.
  listed_ = true;
  if (words_.empty()) return;
  std::error_code error;
  // An error on the root or in the walk ends the listing with what was found; folders that may not
  // be read are skipped.
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::directory_entry& entry = *it;
    // The index folder, and whatever else hides.
    if (Utf8Of(entry.path().filename()).starts_with(".")) {
      if (entry.is_directory(error)) it.disable_recursion_pending();
      continue;
    }
    if (!IsLogFile(entry)) continue;
    TLogFile file{entry.path(), Utf8Of(entry.path().lexically_relative(root_)),
                  LogFileDate(Utf8Of(entry.path().filename()))};
    if (Wanted(file)) files_.push_back(std::move(file));
  }
  // Undated logs (0) sort after every dated one; ties go by path.
  std::sort(files_.begin(), files_.end(), [](const TLogFile& a, const TLogFile& b) {
    return a.date != b.date ? a.date > b.date : a.relative < b.relative;
  });
}

const TLogIndex* TLogFileSearch::IndexOf(const TLogFile& file, size_t budget, size_t* work, bool* failed) {
  const fs::path index_file = IndexFileOf(root_, file.path);
  auto it = cache_.find(file.path);
  // A log new to this cache starts from its index file, or from an empty index when none loads.
  if (it == cache_.end()) it = cache_.emplace(file.path, LoadLogIndex(index_file).value_or(TLogIndex{})).first;
  TLogIndex& index = it->second;
  size_t read = 0;
  const TIndexUpdate update = UpdateLogIndex(index, file.path, FoldedCopyOf(index_file), budget, &read);
  *work += read;
  if (update == TIndexUpdate::kUnreadable) {
    // An unreadable log leaves the cache and, through `failed`, is skipped by Step.
    cache_.erase(it);
    *failed = true;
    return nullptr;
  }
  // A partial index is no failure: Step tries again with more budget.
  if (update == TIndexUpdate::kPartial) return nullptr;
  // changed stays set when saving fails, so a later search saves again.
  if (index.changed) index.changed = !SaveLogIndex(index_file, index);
  return &index;
}

void TLogFileSearch::ReadFolded(const TLogIndex& index, size_t first, size_t last, size_t* work) {
  const std::uint64_t from = index.blocks[first].folded_offset;
  const std::uint64_t count = index.FoldedEndOf(last) - from;
  if (index.copy_kept) {
    ReadLogBytes(copy_, from, count, folded_);
    *work += folded_.size();
    // The copy counts only when it gives every byte asked for; a short read falls back to folding
    // the log itself.
    if (folded_.size() == count) return;
  }
  const std::uint64_t offset = index.blocks[first].offset;
  ReadLogBytes(log_, offset, index.EndOf(last) - offset, block_text_);
  // block_text_ now holds several blocks, so LogLine must read its block again.
  block_read_ = SIZE_MAX;
  *work += block_text_.size();
  LooseFold(block_text_, folded_);
}

std::string_view TLogFileSearch::LogLine(const TLogIndex& index, size_t block, size_t line, size_t* work) {
  if (block_read_ != block) {
    const std::uint64_t offset = index.blocks[block].offset;
    ReadLogBytes(log_, offset, index.EndOf(block + 1) - offset, block_text_);
    *work += block_text_.size();
    block_read_ = block;
  }
  size_t start = 0;
  // Skips `line` line ends; a block with fewer lines leaves start at its end and the line comes
  // back empty.
  for (size_t n = 0; n < line && start < block_text_.size(); ++n) start = block_text_.find('\n', start) + 1;
  const size_t end = block_text_.find('\n', start);
  if (start >= block_text_.size() || end == std::string::npos) return {};  // the log changed under the index
  std::string_view text = std::string_view(block_text_).substr(start, end - start);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

size_t TLogFileSearch::NextMatch(size_t from) const {
  size_t best = std::string::npos;
  for (const TSearcher& searcher : searchers_) {
    auto found = searcher(folded_.cbegin() + static_cast<std::ptrdiff_t>(from), folded_.cend()).first;
    if (found != folded_.cend()) best = std::min(best, static_cast<size_t>(found - folded_.cbegin()));
  }
  return best;
}

// The folded blocks are scanned whole for the loose words; the lines of the
// copy are the lines of the log, so a match there names a line of the log,
// which is then matched as the query folds it to place the match in its
// bytes. A line the loose words miss holds no match however it is folded.
void TLogFileSearch::SearchBlocks(const TLogFile& file, const TLogIndex& index, size_t first, size_t last,
                                  std::vector<TLogFileHit>& hits, size_t* work) {
  ReadFolded(index, first, last, work);
  const std::uint64_t base = index.blocks[first].folded_offset;
  // The walk to the line of each match: its block, its number in the block
  // and where it starts in folded_.
  size_t block = first;
  size_t line = 0;
  size_t line_start = 0;
  std::vector<TTextRange> found;
  for (size_t hit = NextMatch(0); hit != std::string::npos;) {
    // Matches come in rising order, so block, line and line_start only move forward; base turns
    // the index's folded offsets into offsets in folded_.
    while (block + 1 < last && index.blocks[block + 1].folded_offset - base <= hit) {
      ++block;
      line = 0;
      line_start = index.blocks[block].folded_offset - base;
    }
    for (const void* end; (end = std::memchr(folded_.data() + line_start, '\n', hit - line_start)) != nullptr; ++line)
      line_start = static_cast<size_t>(static_cast<const char*>(end) - folded_.data()) + 1;
    const size_t line_end = folded_.find('\n', hit);
    // A match in a last line with no line end is dropped and the scan stops.
    if (line_end == std::string::npos) break;
    const std::string_view text = LogLine(index, block, line, work);
    found.clear();
    matcher_.FindAll(text, words_, found);
    // The line number is the block's first_line plus the line's place in the block, plus 1.
    if (!found.empty())
      hits.push_back({file.path, file.relative, file.date, index.blocks[block].first_line + static_cast<std::uint32_t>(line) + 1,
                      std::string(text), found.front()});
    // One hit a line: on from the next line.
    hit = NextMatch(line_end + 1);
  }
}

void TLogFileSearch::OpenLog(const TLogFile& file) {
  // Closing and clearing both streams keeps a failed state of the last log from carrying over.
  log_.close();
  copy_.close();
  log_.clear();
  copy_.clear();
  log_.open(file.path, std::ios::binary);
  copy_.open(FoldedCopyOf(IndexFileOf(root_, file.path)), std::ios::binary);
  block_read_ = SIZE_MAX;
  next_block_ = 0;
}

bool TLogFileSearch::Step(size_t budget, std::vector<TLogFileHit>& hits) {
  if (!listed_) {
    // The first Step only lists the logs and counts no work.
    ListFiles();
    return !Done();
  }
  size_t work = 0;
  auto candidate = [this](const TLogIndexBlock& block) {
    // A block is a candidate only if it holds every bit of the query's text.
    return std::all_of(bits_.begin(), bits_.end(), [&](std::uint32_t bit) { return block.Has(bit); });
  };
  while (work < budget && next_file_ < files_.size()) {
    if (!index_) {
      bool failed = false;
      // The index gets what is left of the budget; a log that cannot be read is passed over, and
      // an index not yet whole is tried again.
      index_ = IndexOf(files_[next_file_], budget - work, &work, &failed);
      if (failed) ++next_file_;
      if (!index_) continue;
      // The log is opened only once its index is whole, from its first block.
      OpenLog(files_[next_file_]);
    }
    const std::vector<TLogIndexBlock>& blocks = index_->blocks;
    while (next_block_ < blocks.size() && work < budget) {
      if (!candidate(blocks[next_block_])) {
        ++next_block_;
        continue;
      }
      size_t run_end = next_block_ + 1;
      // A run of candidates grows while the folded text from its first block to the end of the
      // next stays within kRunBytes; the first block is taken whatever its size. Example: with 50
      // KiB folded blocks a run takes two, since three would be 150 KiB.
      while (run_end < blocks.size() && candidate(blocks[run_end]) &&
             index_->FoldedEndOf(run_end + 1) - blocks[next_block_].folded_offset <= kRunBytes)
        ++run_end;
      SearchBlocks(files_[next_file_], *index_, next_block_, run_end, hits, &work);
      next_block_ = run_end;
    }
    // A log whose budget ran out with blocks left is taken up again at next_block_ by the next
    // Step.
    if (next_block_ >= blocks.size()) {
      ++next_file_;
      index_ = nullptr;
    }
  }
  return !Done();
}

}  // namespace zeph
