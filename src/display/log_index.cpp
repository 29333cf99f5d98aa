#include "display/log_index.h"

#include <cstring>
#include <fstream>

#include "display/text_fold.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'Z', 'L', 'X', '1'};
// The log's first bytes tell a replaced log from a grown one.
constexpr size_t kHeadBytes = 1024;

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
  std::uint32_t previous = 0;
  for (size_t pos = 0; pos < folded.size();) {
    size_t length = SjisCharLength(folded, pos);
    auto b = reinterpret_cast<const unsigned char*>(folded.data()) + pos;
    std::uint32_t code = length == 2 ? (b[0] << 8 | b[1]) : b[0];
    visit(BitOf(code, 0x10000));
    if (pos > 0) visit(BitOf(previous, code));
    previous = code;
    pos += length;
  }
}

std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return hash;
}

std::string ReadBytes(std::ifstream& in, std::uint64_t from, std::uint64_t count) {
  std::string bytes(count, '\0');
  in.seekg(static_cast<std::streamoff>(from));
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

template <class T>
void Put(std::string& out, const T& value) {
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
  if (size != other.size || head_hash != other.head_hash || blocks.size() != other.blocks.size()) return false;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const TLogIndexBlock& a = blocks[i];
    const TLogIndexBlock& b = other.blocks[i];
    if (a.offset != b.offset || a.first_line != b.first_line || a.lines != b.lines || a.bits != b.bits) return false;
  }
  return true;
}

std::string LooseFold(std::string_view text) { return FoldedText(text, {.match_case = false, .kana = true}); }

std::vector<std::uint32_t> IndexBitsOf(std::string_view loose_word) {
  std::vector<std::uint32_t> bits;
  ForEachBit(loose_word, [&](std::uint32_t bit) { bits.push_back(bit); });
  return bits;
}

bool UpdateLogIndex(TLogIndex& index, const fs::path& path, size_t* bytes_read) {
  if (bytes_read) *bytes_read = 0;
  std::error_code error;
  const std::uint64_t size = fs::file_size(path, error);
  if (error) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::uint64_t head = std::min<std::uint64_t>(index.size, kHeadBytes);
  if (size < index.size || HashBytes(ReadBytes(in, 0, head)) != index.head_hash) index = TLogIndex{};
  if (size == index.size) return true;

  // A block left short is read again whole, with the lines that joined it.
  std::uint64_t start = index.size;
  std::uint32_t line_number = index.Lines();
  if (!index.blocks.empty() && index.blocks.back().lines < TLogIndex::kBlockLines) {
    start = index.blocks.back().offset;
    line_number = index.blocks.back().first_line;
    index.blocks.pop_back();
  }
  const std::string bytes = ReadBytes(in, start, size - start);
  if (bytes_read) *bytes_read = bytes.size();
  TLogIndexBlock block;
  std::string folded;
  size_t pos = 0;
  for (size_t end; (end = bytes.find('\n', pos)) != std::string::npos; pos = end + 1) {
    if (block.lines == 0) {
      block.offset = start + pos;
      block.first_line = line_number;
    }
    FoldText(std::string_view(bytes).substr(pos, end - pos), {.match_case = false, .kana = true}, folded);
    ForEachBit(folded, [&](std::uint32_t bit) { block.Set(bit); });
    ++line_number;
    if (++block.lines == TLogIndex::kBlockLines) {
      index.blocks.push_back(block);
      block = TLogIndexBlock{};
    }
  }
  if (block.lines > 0) index.blocks.push_back(block);
  index.size = start + pos;
  index.head_hash = HashBytes(ReadBytes(in, 0, std::min<std::uint64_t>(index.size, kHeadBytes)));
  return true;
}

fs::path IndexFileOf(const fs::path& root, const fs::path& log) {
  fs::path index = root / ".index" / log.lexically_relative(root);
  index += ".idx";
  return index;
}

std::optional<TLogIndex> LoadLogIndex(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string_view rest = bytes;
  if (rest.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return std::nullopt;
  rest.remove_prefix(sizeof kMagic);
  TLogIndex index;
  std::uint32_t count = 0;
  if (!Take(rest, index.size) || !Take(rest, index.head_hash) || !Take(rest, count)) return std::nullopt;
  if (rest.size() != static_cast<size_t>(count) * (8 + 4 + 4 + TLogIndexBlock::kBits / 8)) return std::nullopt;
  index.blocks.resize(count);
  for (TLogIndexBlock& block : index.blocks) {
    Take(rest, block.offset);
    Take(rest, block.first_line);
    Take(rest, block.lines);
    Take(rest, block.bits);
  }
  return index;
}

bool SaveLogIndex(const fs::path& file, const TLogIndex& index) {
  std::string bytes(kMagic, sizeof kMagic);
  Put(bytes, index.size);
  Put(bytes, index.head_hash);
  Put(bytes, static_cast<std::uint32_t>(index.blocks.size()));
  for (const TLogIndexBlock& block : index.blocks) {
    Put(bytes, block.offset);
    Put(bytes, block.first_line);
    Put(bytes, block.lines);
    Put(bytes, block.bits);
  }
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  fs::rename(temp, file, error);
  if (!error) return true;
  fs::remove(temp, error);
  return false;
}

}  // namespace zeph
