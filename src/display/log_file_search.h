#pragma once

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/log_index.h"
#include "display/log_search.h"

// Searching the daily log files under the log root folder: by target (a
// piece of the file's path under the root), by date range (the date in the
// file's name) and by text, folded as the log views fold it. The search
// goes in steps of bounded work, so that a window stays responsive and
// shows the hits as they come; every log's index (log_index.h) is brought
// up to date on the way and kept beside the logs.
namespace zeph {

struct TLogFileQuery {
  std::string text;    // internal text; required
  std::string target;  // a piece of the path under the root, UTF-8; empty: every log
  int from_date = 0;   // yyyymmdd, 0: no lower bound
  int to_date = 0;     // yyyymmdd, 0: no upper bound
  TFoldOptions options;
};

struct TLogFileHit {
  std::filesystem::path file;
  std::string relative;  // the path under the root, UTF-8 with "/" between folders
  int date = 0;          // yyyymmdd, 0 when the name has none
  std::uint32_t line = 0;  // counting from 1
  std::string text;        // the line, internal text, without its CR LF
  TTextRange match;        // the first match in it
};

// The date in a log's file name: the first run of exactly eight digits
// that reads as a day, as the name patterns' "%y%m%d" writes it.
int LogFileDate(const std::string& file_name);

// The indexes a search brings up to date, kept for the next search of the
// same window; by log path.
using TLogIndexCache = std::map<std::filesystem::path, TLogIndex>;

class TLogFileSearch {
 public:
  TLogFileSearch(std::filesystem::path root, TLogFileQuery query, TLogIndexCache& cache);

  // Works on for about `budget` bytes read (the index of a log is made or
  // brought up to date in slices of that much too) and appends the hits
  // found; false once the search is done.
  bool Step(size_t budget, std::vector<TLogFileHit>& hits);
  bool Done() const { return listed_ && next_file_ >= files_.size(); }
  // Logs searched and logs to search, for a progress bar.
  size_t FilesDone() const { return next_file_; }
  size_t FileCount() const { return files_.size(); }

 private:
  struct TLogFile {
    std::filesystem::path path;
    std::string relative;
    int date = 0;
  };
  using TSearcher = std::boyer_moore_horspool_searcher<std::string::const_iterator>;

  void ListFiles();
  // Opens the log and its copy for searching from its first block.
  void OpenLog(const TLogFile& file);
  bool Wanted(const TLogFile& file) const;
  // Brings the index of the log up to date by a slice of about `budget`
  // bytes; it comes from the cache, the index file or is made anew, and is
  // saved once it is whole. Null while it is not; `failed` for a log that
  // cannot be read.
  const TLogIndex* IndexOf(const TLogFile& file, size_t budget, size_t* work, bool* failed);
  // The folded lines of the blocks [first, last): from the copy, or folded
  // from the log when the copy cannot be read.
  void ReadFolded(const TLogIndex& index, size_t first, size_t last, size_t* work);
  // The lines of the blocks [first, last) that hold a match.
  void SearchBlocks(const TLogFile& file, const TLogIndex& index, size_t first, size_t last,
                    std::vector<TLogFileHit>& hits, size_t* work);
  // Line `line` of block `block` of the log, without its line end.
  std::string_view LogLine(const TLogIndex& index, size_t block, size_t line, size_t* work);
  size_t NextMatch(size_t from) const;

  std::filesystem::path root_;
  TLogFileQuery query_;
  TLogIndexCache& cache_;
  std::vector<std::string> words_;        // folded with the query's options
  std::vector<std::string> loose_words_;  // folded as the index and the copy are
  std::vector<TSearcher> searchers_;      // of loose_words_
  std::vector<std::uint32_t> bits_;       // the index bits every candidate block holds
  TFoldedMatcher matcher_;
  std::vector<TLogFile> files_;
  bool listed_ = false;
  size_t next_file_ = 0;
  // The log files_[next_file_]: its index once it is ready, the next block
  // to search, the log and its copy open, the folded text of the blocks
  // searched, and the last block of the log read.
  const TLogIndex* index_ = nullptr;
  size_t next_block_ = 0;
  std::ifstream log_;
  std::ifstream copy_;
  std::string folded_;
  std::string block_text_;
  size_t block_read_ = SIZE_MAX;
};

}  // namespace zeph
