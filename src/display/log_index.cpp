/*
 * Keeps a search index and a loosely folded copy of a log in step with the log as it grows, and
 * stores the index in a binary file. UpdateLogIndex checks the log's size and first bytes to spot
 * a replaced log, rereads a short last block, and reads whole lines within a budget through
 * ReadWholeLines. It folds them with LooseFold, appends them to the copy with WriteCopy, and cuts
 * them into blocks with AddBlocks, whose bits come from ForEachBit and BitOf. IndexBitsOf uses the
 * same walk for a search word, so its bits match what a block sets. LogIndexBytes and
 * ParseLogIndex write and read the fields in one order, and only indexes that Consistent accepts
 * are parsed.
 */
#include "display/log_index.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "display/text_fold.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'Z', 'L', 'X', '2'};
// Bytes of one saved block: two 64-bit offsets, two 32-bit counts and the bit set, so with kBits
// at 4096 it is 8 + 8 + 4 + 4 + 512 = 536.
constexpr size_t kBlockBytes = 8 + 8 + 4 + 4 + TLogIndexBlock::kBits / 8;
// The log's first bytes tell a replaced log from a grown one.
constexpr size_t kHeadBytes = 1024;

// Mixes two character codes into a bit number below kBits. Codes never exceed 0xFFFF, so the
// 0x10000 that ForEachBit passes for a lone character keeps those inputs apart from every pair's.
std::uint32_t BitOf(std::uint32_t first, std::uint32_t second) {
  std::uint32_t x = first * 0x9E3779B1u ^ (second + 0x7F4A7C15u) * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  return x % TLogIndexBlock::kBits;
}

// Every character of folded text gives a bit, and so does every pair of
// neighbouring characters.
template <class Visit>
void ForEachBit(std::string_view folded, Visit visit) {
  // previous is read only from the second character on, so a line of three characters gives three
  // single bits and two pair bits, and no pair crosses from one line to the next.
  std::uint32_t previous = 0;
  for (size_t pos = 0; pos < folded.size();) {
    size_t length = SjisCharLength(folded, pos);
    auto b = reinterpret_cast<const unsigned char*>(folded.data()) + pos;
    // A double-byte character's code is its lead byte shifted up by 8 bits, ORed with its trail
    // byte.
    std::uint32_t code = length == 2 ? (b[0] << 8 | b[1]) : b[0];
    visit(BitOf(code, 0x10000));
    if (pos > 0) visit(BitOf(previous, code));
    previous = code;
    pos += length;
  }
}

// XORs in each byte, then multiplies, wrapping at 64 bits. Its only use is to compare a log's
// first bytes with those hashed at the last update.
std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return hash;
}

std::string ReadBytes(std::ifstream& in, std::uint64_t from, std::uint64_t count) {
  std::string bytes;
  ReadLogBytes(in, from, count, bytes);
  return bytes;
}

// The bytes from `from` to the end of the last whole line before `size`:
// the `known` bytes indexed before and about `budget` more, more still
// when a line is longer. `to_end` tells whether they were read up to `size`.
std::string ReadWholeLines(std::ifstream& in, std::uint64_t from, std::uint64_t known, std::uint64_t size,
                           size_t budget, bool* to_end) {
  // The first read asks for the known bytes plus the budget, capped at size. For example, from
  // 1000 with 200 known, a budget of 4096 and size 3000, it asks for 2000.
  std::string bytes = ReadBytes(in, from, std::min<std::uint64_t>(size - from, known + std::max<size_t>(budget, 1)));
  size_t end;
  // This also sets end, and the loop condition always runs it before the resize below reads end. A
  // line feed before known only ends lines that are already indexed.
  auto new_line_ends = [&] { return (end = bytes.rfind('\n')) != std::string::npos && end >= known; };
  bool stalled = false;  // the log was cut while it was read
  while (!new_line_ends() && !stalled && from + bytes.size() < size) {
    const std::uint64_t left = size - from - bytes.size();
    // Each extra read asks for one byte more than is held, so the buffer about doubles and a long
    // line costs few reads.
    const std::string more = ReadBytes(in, from + bytes.size(), std::min<std::uint64_t>(left, bytes.size() + 1));
    bytes += more;
    // An empty read means the file now ends before size, so the loop stops instead of spinning.
    stalled = more.empty();
  }
  *to_end = stalled || from + bytes.size() >= size;
  // The partial last line is dropped and read again next time. The result may end at or before
  // known, which the caller treats as nothing new.
  bytes.resize(end == std::string::npos ? 0 : end + 1);
  return bytes;
}

// Writes folded lines at `at` in the copy, cutting off what lay there (the
// lines of a short block read again, or of an update that was cut short).
bool WriteCopy(const fs::path& copy, std::uint64_t at, std::string_view folded) {
  if (copy.empty()) return false;
  std::error_code error;
  if (at == 0) {
    fs::create_directories(copy.parent_path(), error);
  } else {
    // Cutting the copy to at drops any folded lines past it. A missing copy fails here, and the
    // copy is then given up.
    fs::resize_file(copy, at, error);
    if (error) return false;
  }
  std::ofstream out(copy, std::ios::binary | (at == 0 ? std::ios::trunc : std::ios::app));
  out.write(folded.data(), static_cast<std::streamsize>(folded.size()));
  // Closing first lets a failed flush of the buffered bytes show in fail().
  out.close();
  return !out.fail();
}

bool CopyHolds(const fs::path& copy, std::uint64_t bytes) {
  std::error_code error;
  const std::uint64_t size = fs::file_size(copy, error);
  // A longer copy passes, since the next WriteCopy cuts it back to the index's end.
  return !error && size >= bytes;
}

// Each block follows the one before it, whole blocks of lines before the
// last, and every line ends with a line feed in the log and in the copy.
bool Consistent(const TLogIndex& index) {
  std::uint64_t offset = 0;
  std::uint64_t folded_offset = 0;
  std::uint32_t line = 0;
  for (size_t i = 0; i < index.blocks.size(); ++i) {
    const TLogIndexBlock& block = index.blocks[i];
    // Each block must start where the one before ended, in the log, in the copy and in line
    // numbers.
    if (block.offset != offset || block.folded_offset != folded_offset || block.first_line != line) return false;
    if (block.lines == 0 || block.lines > TLogIndex::kBlockLines) return false;
    if (block.lines < TLogIndex::kBlockLines && i + 1 < index.blocks.size()) return false;
    offset = index.EndOf(i + 1);
    folded_offset = index.FoldedEndOf(i + 1);
    // Every line ends with a line feed, so n lines span at least n bytes. The first test also
    // catches an end before the start.
    if (offset < block.offset || offset - block.offset < block.lines) return false;
    if (folded_offset < block.folded_offset || folded_offset - block.folded_offset < block.lines) return false;
    line += block.lines;
  }
  return offset == index.size && folded_offset == index.folded_size;
}

// Adds the blocks of whole lines read from the log at `start`, their
// folded copy at `folded_start`, from line `line_number` on.
void AddBlocks(TLogIndex& index, std::string_view bytes, std::string_view folded, std::uint64_t start,
               std::uint64_t folded_start, std::uint32_t line_number) {
  TLogIndexBlock block;
  size_t pos = 0;
  size_t folded_pos = 0;
  for (size_t end; (end = bytes.find('\n', pos)) != std::string::npos; pos = end + 1) {
    // Line feeds fold to themselves and to nothing else: the lines of the
    // copy are the lines of the log.
    const size_t folded_end = folded.find('\n', folded_pos);
    if (block.lines == 0) {
      block.offset = start + pos;
      block.folded_offset = folded_start + folded_pos;
      block.first_line = line_number;
    }
    ForEachBit(folded.substr(folded_pos, folded_end - folded_pos), [&](std::uint32_t bit) { block.Set(bit); });
    folded_pos = folded_end + 1;
    ++line_number;
    // A full block is stored at once. A short one is stored after the loop and read again whole on
    // the next update.
    if (++block.lines == TLogIndex::kBlockLines) {
      index.blocks.push_back(block);
      block = TLogIndexBlock{};
    }
  }
  if (block.lines > 0) index.blocks.push_back(block);
  // Both sizes end just after the last line feed.
  index.size = start + pos;
  index.folded_size = folded_start + folded_pos;
}

template <class T>
void Put(std::string& out, const T& value) {
  // Writes the raw bytes in the machine's own order and layout. Take reads them back the same way,
  // so LogIndexBytes and ParseLogIndex must list the fields in one order.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

}  // namespace

bool TLogIndex::operator==(const TLogIndex& other) const {
  // copy_kept and changed are left out, so two indexes are equal when they would save to the same
  // bytes.
  return size == other.size && head_hash == other.head_hash && folded_size == other.folded_size &&
         blocks == other.blocks;
}

void ReadLogBytes(std::ifstream& in, std::uint64_t from, std::uint64_t count, std::string& out) {
  out.resize(count);
  // An earlier read that reached the end leaves eof and fail set, and the seek would then do
  // nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(from));
  in.read(out.data(), static_cast<std::streamsize>(count));
  // Trimmed to what was read: asking for 100 bytes when 50 are left gives 50.
  out.resize(static_cast<size_t>(in.gcount()));
}

void LooseFold(std::string_view text, std::string& out) { FoldText(text, {.match_case = false, .kana = true}, out); }

std::string LooseFold(std::string_view text) {
  std::string out;
  LooseFold(text, out);
  return out;
}

std::vector<std::uint32_t> IndexBitsOf(std::string_view loose_word) {
  std::vector<std::uint32_t> bits;
  ForEachBit(loose_word, [&](std::uint32_t bit) { bits.push_back(bit); });
  return bits;
}

TIndexUpdate UpdateLogIndex(TLogIndex& index, const fs::path& path, const fs::path& copy, size_t budget,
                            size_t* bytes_read) {
  if (bytes_read) *bytes_read = 0;
  std::error_code error;
  const std::uint64_t size = fs::file_size(path, error);
  if (error) return TIndexUpdate::kUnreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return TIndexUpdate::kUnreadable;
  const std::uint64_t head = std::min<std::uint64_t>(index.size, kHeadBytes);
  // A log counts as replaced when it shrank, or when its first bytes changed (as many as were
  // indexed, up to kHeadBytes).
  const bool replaced = size < index.size || HashBytes(ReadBytes(in, 0, head)) != index.head_hash;
  // A copy shorter than the index says also forces a rebuild from the log's start, which keeps
  // copy and index in step.
  if (replaced || (index.copy_kept && !CopyHolds(copy, index.folded_size))) {
    index = TLogIndex{};
    index.changed = true;
  }

  // A block left short is read again whole, with the lines that joined it.
  std::uint64_t start = index.size;
  std::uint64_t folded_start = index.folded_size;
  std::uint32_t line_number = index.Lines();
  // A short last block is read again from its start, so it fills up to kBlockLines with fresh
  // bits. For example, a block at offset 5000 in an index of size 5600 gives start 5000 and 600
  // known bytes.
  if (!index.blocks.empty() && index.blocks.back().lines < TLogIndex::kBlockLines) {
    start = index.blocks.back().offset;
    folded_start = index.blocks.back().folded_offset;
    line_number = index.blocks.back().first_line;
  }
  bool to_end = false;
  const std::string bytes = ReadWholeLines(in, start, index.size - start, size, budget, &to_end);
  if (bytes_read) *bytes_read = bytes.size();
  // When there is no new line feed past the indexed bytes, nothing changes, though bytes_read
  // still counts what was read.
  if (start + bytes.size() <= index.size) return TIndexUpdate::kDone;
  // The short block is removed here and built again from the bytes just read.
  if (start < index.size) index.blocks.pop_back();

  const std::string folded = LooseFold(bytes);
  // After one failed write, copy_kept stays false until the index is reset, and later updates
  // write no copy.
  if (index.copy_kept) index.copy_kept = WriteCopy(copy, folded_start, folded);
  AddBlocks(index, bytes, folded, start, folded_start, line_number);
  index.changed = true;
  // Hashed again because an earlier, smaller log covered fewer than kHeadBytes bytes.
  index.head_hash = HashBytes(ReadBytes(in, 0, std::min<std::uint64_t>(index.size, kHeadBytes)));
  return to_end ? TIndexUpdate::kDone : TIndexUpdate::kPartial;
}

fs::path IndexFileOf(const fs::path& root, const fs::path& log) {
  // A log at root/ch/a.txt gives root/.index/ch/a.txt.idx.
  fs::path index = root / ".index" / log.lexically_relative(root);
  index += ".idx";
  return index;
}

fs::path FoldedCopyOf(const fs::path& index_file) {
  fs::path copy = index_file;
  // Only the last extension changes: a.txt.idx becomes a.txt.fold.
  return copy.replace_extension(".fold");
}

std::optional<TLogIndex> ParseLogIndex(std::string_view rest) {
  if (rest.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return std::nullopt;
  rest.remove_prefix(sizeof kMagic);
  TLogIndex index;
  std::uint32_t count = 0;
  if (!Take(rest, index.size) || !Take(rest, index.head_hash) || !Take(rest, index.folded_size) || !Take(rest, count))
    return std::nullopt;
  // The block bytes must fill the rest exactly. A cut or padded file is refused, and the Takes
  // below cannot run short.
  if (rest.size() != static_cast<size_t>(count) * kBlockBytes) return std::nullopt;
  index.blocks.resize(count);
  for (TLogIndexBlock& block : index.blocks) {
    Take(rest, block.offset);
    Take(rest, block.folded_offset);
    Take(rest, block.first_line);
    Take(rest, block.lines);
    Take(rest, block.bits);
  }
  if (!Consistent(index)) return std::nullopt;
  return index;
}

std::optional<TLogIndex> LoadLogIndex(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<TLogIndex> index = ParseLogIndex(bytes);
  // An index is refused when its copy is shorter than folded_size.
  if (index && !CopyHolds(FoldedCopyOf(file), index->folded_size)) return std::nullopt;
  return index;
}

std::string LogIndexBytes(const TLogIndex& index) {
  std::string bytes(kMagic, sizeof kMagic);
  Put(bytes, index.size);
  Put(bytes, index.head_hash);
  Put(bytes, index.folded_size);
  Put(bytes, static_cast<std::uint32_t>(index.blocks.size()));
  for (const TLogIndexBlock& block : index.blocks) {
    Put(bytes, block.offset);
    Put(bytes, block.folded_offset);
    Put(bytes, block.first_line);
    Put(bytes, block.lines);
    Put(bytes, block.bits);
  }
  return bytes;
}

bool SaveLogIndex(const fs::path& file, const TLogIndex& index) {
  const std::string bytes = LogIndexBytes(index);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  // The index file is never left half-written: a failed write returns before the rename.
  fs::rename(temp, file, error);
  if (!error) return true;
  fs::remove(temp, error);
  return false;
}

}  // namespace zeph
