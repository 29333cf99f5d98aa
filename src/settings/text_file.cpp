/*
 * Wraps a platform file with byte reads and writes, and with a read-ahead buffer for lines.
 * ReadLine fills read_ahead_ in 64 KiB chunks and cuts lines from read_pos_ with FindLineEnd.
 * Before any write, seek or truncation, the unread buffered bytes go back to the file, so the
 * position matches what the caller consumed.
 */
#include "settings/text_file.h"

#include <algorithm>
#include <cstring>

namespace zeph {
namespace {

constexpr size_t kReadChunk = 65536;

// The first CR or LF, found by the library's search a block at a time:
// long lines are scanned at its speed rather than a byte at a time, and
// a text with only one kind of line end is not searched to its end for
// the other at every line.
size_t FirstLineBreak(std::string_view data) {
  constexpr size_t kBlock = 256;
  for (size_t at = 0; at < data.size(); at += kBlock) {
    const char* block = data.data() + at;
    size_t length = std::min(kBlock, data.size() - at);
    const void* lf = std::memchr(block, '\n', length);
    if (lf != nullptr) length = static_cast<size_t>(static_cast<const char*>(lf) - block);
    // The CR search stops at the block's first LF, so any CR found comes earlier: in "ab\ncd\r"
    // the LF at 2 wins.
    const void* cr = std::memchr(block, '\r', length);
    if (cr != nullptr) return at + static_cast<size_t>(static_cast<const char*>(cr) - block);
    if (lf != nullptr) return at + length;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<TLineEnd> FindLineEnd(std::string_view data, bool at_end) {
  size_t end = FirstLineBreak(data);
  if (end == std::string_view::npos) {
    if (!at_end || data.empty()) return std::nullopt;
    return TLineEnd{data.size(), data.size()};
  }
  if (data[end] == '\n') return TLineEnd{end, end + 1};
  // CR LF consumes two bytes and a lone CR one: "ab\r\ncd" gives length 2, next 4.
  if (end + 1 < data.size()) return TLineEnd{end, end + (data[end + 1] == '\n' ? 2 : 1)};
  // A final CR may be half of a CR LF split between reads, so it waits unless the data is
  // complete.
  if (!at_end) return std::nullopt;
  return TLineEnd{end, end + 1};
}

TTextFile::~TTextFile() { Close(); }

bool TTextFile::Open(const std::filesystem::path& path, TFileAccess access, TFileDisposition disposition) {
  if (IsOpen()) return false;
  file_.Open(path, access, disposition);
  failed_ = false;
  at_end_ = false;
  read_ahead_.clear();
  read_pos_ = 0;
  return IsOpen();
}

void TTextFile::Close() {
  if (!IsOpen()) return;
  file_.Close();
}

size_t TTextFile::Read(char* buffer, size_t n) {
  if (!IsOpen()) return 0;
  size_t done = 0;
  // Buffered bytes come first, so Read after ReadLine continues right after the line.
  size_t buffered = std::min(n, read_ahead_.size() - read_pos_);
  read_ahead_.copy(buffer, buffered, read_pos_);
  read_pos_ += buffered;
  done += buffered;
  while (done < n) {
    int64_t got = file_.Read(buffer + done, n - done);
    // An error sets failed_; both an error and the end stop the loop with a short count.
    if (got < 0) failed_ = true;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t TTextFile::Write(std::string_view bytes) {
  if (!IsOpen() || !DropReadAhead()) return 0;
  size_t done = 0;
  while (done < bytes.size()) {
    int64_t put = file_.Write(bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(put);
  }
  return done;
}

bool TTextFile::Flush() { return file_.Sync(); }

bool TTextFile::SetEndOfFile() {
  if (!IsOpen() || !DropReadAhead()) return false;
  return file_.TruncateHere();
}

bool TTextFile::Seek(int64_t offset) {
  if (!IsOpen() || !DropReadAhead()) return false;
  return file_.Seek(offset, TSeekFrom::Current);
}

bool TTextFile::SeekToEnd() {
  if (!IsOpen() || !DropReadAhead()) return false;
  return file_.Seek(0, TSeekFrom::End);
}

bool TTextFile::ReadLine(std::string* line) {
  if (!IsOpen()) return false;
  for (;;) {
    std::string_view pending = std::string_view(read_ahead_).substr(read_pos_);
    if (auto end = FindLineEnd(pending, at_end_)) {
      line->assign(pending.substr(0, end->length));
      read_pos_ += end->next;
      return true;
    }
    if (at_end_) return false;
    FillReadAhead();
  }
}

bool TTextFile::WriteLine(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  return Write(bytes) == bytes.size();
}

// Reads more bytes behind those not yet taken; marks the end when none came.
void TTextFile::FillReadAhead() {
  // Consumed bytes go first, so an unfinished line grows across chunks.
  read_ahead_.erase(0, read_pos_);
  read_pos_ = 0;
  size_t kept = read_ahead_.size();
  read_ahead_.resize(kept + kReadChunk);
  int64_t got = file_.Read(read_ahead_.data() + kept, kReadChunk);
  if (got < 0) failed_ = true;
  read_ahead_.resize(kept + (got > 0 ? static_cast<size_t>(got) : 0));
  // Once at_end_ is set, the bytes left are final, and a last line needs no terminator.
  if (got <= 0) at_end_ = true;
}

bool TTextFile::DropReadAhead() {
  size_t unread = read_ahead_.size() - read_pos_;
  read_ahead_.clear();
  read_pos_ = 0;
  at_end_ = false;
  // With 100 bytes buffered and 40 taken, this seeks back 60 bytes; clearing at_end_ lets later
  // reads reach the file again.
  return unread == 0 || file_.Seek(-static_cast<int64_t>(unread), TSeekFrom::Current);
}

}  // namespace zeph
