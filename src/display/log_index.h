#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The index that makes searching a year of log files quick. A log is cut
// into blocks of lines; each block keeps a small bit set of the characters
// and character pairs of its lines, folded as loosely as any search folds
// them (text_fold.h). A search reads only the blocks whose bits hold every
// character and pair of its words; a block may still hold no match, but a
// block whose bits say no holds none. Beside the index lies the folded
// copy of the log, the same lines folded loosely, which a search scans in
// place of decoding and folding the log again. A log only grows, so its
// index and copy grow with it: only the lines added since are read.
namespace zeph {

struct TLogIndexBlock {
  static constexpr size_t kBits = 4096;
  std::uint64_t offset = 0;         // where the block's first line starts in the log
  std::uint64_t folded_offset = 0;  // and in the folded copy
  std::uint32_t first_line = 0;     // its number, counting from 0
  std::uint32_t lines = 0;
  std::array<std::uint64_t, kBits / 64> bits{};

  bool Has(std::uint32_t bit) const { return bits[bit / 64] >> (bit % 64) & 1; }
  void Set(std::uint32_t bit) { bits[bit / 64] |= std::uint64_t{1} << (bit % 64); }
  bool operator==(const TLogIndexBlock&) const = default;
};

struct TLogIndex {
  static constexpr std::uint32_t kBlockLines = 64;
  std::uint64_t size = 0;         // bytes of the log indexed: whole lines only
  std::uint64_t head_hash = 0;    // of the log's first bytes, to see a replaced log
  std::uint64_t folded_size = 0;  // bytes of the folded copy of those lines
  std::vector<TLogIndexBlock> blocks;
  // Not saved: whether the folded copy is on disk (when it cannot be
  // written, searches fold the log's blocks as they read them), and
  // whether the index changed since it was read or saved.
  bool copy_kept = true;
  bool changed = false;

  std::uint32_t Lines() const { return blocks.empty() ? 0 : blocks.back().first_line + blocks.back().lines; }
  // The bytes of block `i` and of the blocks after it up to `end`, in the
  // log and in the folded copy.
  std::uint64_t EndOf(size_t end) const { return end < blocks.size() ? blocks[end].offset : size; }
  std::uint64_t FoldedEndOf(size_t end) const { return end < blocks.size() ? blocks[end].folded_offset : folded_size; }
  bool operator==(const TLogIndex& other) const;
};

// The bits a block must hold for a line of it to contain a word (folded
// loosely, LooseFold below).
std::vector<std::uint32_t> IndexBitsOf(std::string_view loose_word);
// The fold of the index and its copy: without regard to case or kana. A
// text that holds a word folded any other way holds it folded loosely.
std::string LooseFold(std::string_view text);
void LooseFold(std::string_view text, std::string& out);

// Reads `count` bytes of an open file from `from` into `out`; fewer at its
// end.
void ReadLogBytes(std::ifstream& in, std::uint64_t from, std::uint64_t count, std::string& out);

enum class TIndexUpdate { kUnreadable, kPartial, kDone };

// Brings the index up to the log at `path`, and its folded copy at `copy`
// with it: reads the lines added since it was made, or the whole log when
// it shrank or was replaced. It stops after whole blocks once it has read
// about `budget` bytes (kPartial: call it again). `bytes_read` is the work
// done.
TIndexUpdate UpdateLogIndex(TLogIndex& index, const std::filesystem::path& path, const std::filesystem::path& copy,
                            size_t budget, size_t* bytes_read = nullptr);

// The index file of a log under `root`: "<root>/.index/<relative path>.idx",
// and its folded copy, "<root>/.index/<relative path>.fold".
std::filesystem::path IndexFileOf(const std::filesystem::path& root, const std::filesystem::path& log);
std::filesystem::path FoldedCopyOf(const std::filesystem::path& index_file);
// An index read from a file that may be broken: nothing unless every block
// lies in order within the log and the copy.
std::optional<TLogIndex> ParseLogIndex(std::string_view bytes);
// Also nothing when the folded copy is shorter than the index says.
std::optional<TLogIndex> LoadLogIndex(const std::filesystem::path& file);
std::string LogIndexBytes(const TLogIndex& index);
// Written to a temporary file and renamed over the old one; false when the
// folder cannot be written (the index then lives in memory only).
bool SaveLogIndex(const std::filesystem::path& file, const TLogIndex& index);

}  // namespace zeph
