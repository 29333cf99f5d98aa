#include "display/log_file_search.h"

#include <algorithm>
#include <fstream>

#include "platform/sjis.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

// Candidate blocks read in one go at most.
constexpr size_t kRunBlocks = 16;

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
      matcher_(query_.options) {}

bool TLogFileSearch::Wanted(const TLogFile& file) const {
  if (!query_.target.empty() && LowerName(file.relative).find(LowerName(query_.target)) == std::string::npos)
    return false;
  if ((query_.from_date || query_.to_date) && file.date == 0) return false;
  if (query_.from_date && file.date < query_.from_date) return false;
  if (query_.to_date && file.date > query_.to_date) return false;
  return true;
}

// The newest day first: what the user looks for is mostly recent.
void TLogFileSearch::ListFiles() {
  listed_ = true;
  if (words_.empty()) return;
  std::error_code error;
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
  std::sort(files_.begin(), files_.end(), [](const TLogFile& a, const TLogFile& b) {
    return a.date != b.date ? a.date > b.date : a.relative < b.relative;
  });
}

const TLogIndex* TLogFileSearch::IndexOf(const TLogFile& file, size_t* work) {
  auto it = cache_.find(file.path);
  const fs::path index_file = IndexFileOf(root_, file.path);
  if (it == cache_.end()) it = cache_.emplace(file.path, LoadLogIndex(index_file).value_or(TLogIndex{})).first;
  size_t read = 0;
  if (!UpdateLogIndex(it->second, file.path, &read)) {
    cache_.erase(it);
    return nullptr;
  }
  *work += read;
  if (read > 0) SaveLogIndex(index_file, it->second);
  return &it->second;
}

// The blocks are folded whole and searched in one pass: line ends fold to
// themselves, so the folded text has the same lines in the same order, and
// only a line with a match is folded again on its own to place the match.
void TLogFileSearch::SearchBlocks(const TLogFile& file, const TLogIndex& index, size_t first, size_t last,
                                  std::vector<TLogFileHit>& hits, size_t* work) {
  const std::uint64_t from = index.blocks[first].offset;
  const std::uint64_t to = last < index.blocks.size() ? index.blocks[last].offset : index.size;
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes(to - from, '\0');
  in.seekg(static_cast<std::streamoff>(from));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  *work += bytes.size();
  FoldText(bytes, query_.options, folded_);

  // Lines of the text and of its folded form, walked side by side.
  std::uint32_t line = index.blocks[first].first_line;
  size_t line_start = 0;         // in bytes
  size_t folded_line_start = 0;  // in folded_
  std::vector<TTextRange> found;
  auto next_match = [&](size_t at) {
    size_t best = std::string::npos;
    for (const std::string& word : words_) best = std::min(best, folded_.find(word, at));
    return best;
  };
  for (size_t hit = next_match(0); hit != std::string::npos;) {
    // Move both walks to the line that holds the hit.
    for (size_t end; (end = folded_.find('\n', folded_line_start)) != std::string::npos && end < hit;) {
      folded_line_start = end + 1;
      line_start = bytes.find('\n', line_start) + 1;
      ++line;
    }
    size_t line_end = bytes.find('\n', line_start);
    if (line_end == std::string::npos) break;  // a line cut short at the end is not indexed yet
    std::string_view text = std::string_view(bytes).substr(line_start, line_end - line_start);
    if (text.ends_with('\r')) text.remove_suffix(1);
    found.clear();
    matcher_.FindAll(text, words_, found);
    if (!found.empty()) hits.push_back({file.path, file.relative, file.date, line + 1, std::string(text), found.front()});
    // One hit a line: on from the next line.
    size_t folded_end = folded_.find('\n', folded_line_start);
    if (folded_end == std::string::npos) break;
    hit = next_match(folded_end + 1);
  }
}

bool TLogFileSearch::Step(size_t budget, std::vector<TLogFileHit>& hits) {
  if (!listed_) {
    ListFiles();
    return !Done();
  }
  size_t work = 0;
  while (work < budget && next_file_ < files_.size()) {
    if (!index_) {
      index_ = IndexOf(files_[next_file_], &work);
      next_block_ = 0;
      if (!index_) {
        ++next_file_;
        continue;
      }
    }
    const std::vector<TLogIndexBlock>& blocks = index_->blocks;
    auto candidate = [this](const TLogIndexBlock& block) {
      return std::all_of(bits_.begin(), bits_.end(), [&](std::uint32_t bit) { return block.Has(bit); });
    };
    while (next_block_ < blocks.size() && work < budget) {
      if (!candidate(blocks[next_block_])) {
        ++next_block_;
        continue;
      }
      size_t run_end = next_block_ + 1;
      while (run_end < blocks.size() && run_end - next_block_ < kRunBlocks && candidate(blocks[run_end])) ++run_end;
      SearchBlocks(files_[next_file_], *index_, next_block_, run_end, hits, &work);
      next_block_ = run_end;
    }
    if (next_block_ >= blocks.size()) {
      ++next_file_;
      index_ = nullptr;
    }
  }
  return !Done();
}

}  // namespace zeph
