#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The index that makes searching a year of log files quick. A log is cut
// into blocks of lines; each block keeps a small bit set of the characters
// and character pairs of its lines, folded as loosely as any search folds
// them (text_fold.h). A search reads only the blocks whose bits hold every
// character and pair of its words; a block may still hold no match, but a
// block whose bits say no holds none. A log only grows, so its index grows
// with it: only the lines added since are read.
namespace zeph {

struct TLogIndexBlock {
  static constexpr size_t kBits = 4096;
  std::uint64_t offset = 0;      // where the block's first line starts in the log
  std::uint32_t first_line = 0;  // its number, counting from 0
  std::uint32_t lines = 0;
  std::array<std::uint64_t, kBits / 64> bits{};

  bool Has(std::uint32_t bit) const { return bits[bit / 64] >> (bit % 64) & 1; }
  void Set(std::uint32_t bit) { bits[bit / 64] |= std::uint64_t{1} << (bit % 64); }
};

struct TLogIndex {
  static constexpr std::uint32_t kBlockLines = 64;
  std::uint64_t size = 0;       // bytes of the log indexed: whole lines only
  std::uint64_t head_hash = 0;  // of the log's first bytes, to see a replaced log
  std::vector<TLogIndexBlock> blocks;

  std::uint32_t Lines() const { return blocks.empty() ? 0 : blocks.back().first_line + blocks.back().lines; }
  bool operator==(const TLogIndex& other) const;
};

// The bits a block must hold for a line of it to contain a word (folded
// loosely, LooseFold below).
std::vector<std::uint32_t> IndexBitsOf(std::string_view loose_word);
// The fold of the index: without regard to case or kana.
std::string LooseFold(std::string_view text);

// Brings the index up to the log at `path`: reads the lines added since it
// was made, or the whole log when it shrank or was replaced. False when
// the log cannot be read. `bytes_read` is the work done.
bool UpdateLogIndex(TLogIndex& index, const std::filesystem::path& path, size_t* bytes_read = nullptr);

// The index file of a log under `root`: "<root>/.index/<relative path>.idx".
std::filesystem::path IndexFileOf(const std::filesystem::path& root, const std::filesystem::path& log);
std::optional<TLogIndex> LoadLogIndex(const std::filesystem::path& file);
// Written to a temporary file and renamed over the old one; false when the
// folder cannot be written (the index then lives in memory only).
bool SaveLogIndex(const std::filesystem::path& file, const TLogIndex& index);

}  // namespace zeph
