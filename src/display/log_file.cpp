/*
 * Writes one log's lines into a file whose path comes from the settings, the unit and target names
 * and the current time. Lines are first formatted into held_. Without an attached batch they are
 * written at once; with one, the batch is told once per fill and WriteHeld sends them later. When
 * a failure passes IsPassingWriteFailure, the log stays open, holds at most kHeldLogLines lines
 * and retries on Tick. Any other failure switches the log off until it is enabled again. Park and
 * Unpark close and reopen the system file while the log itself stays open.
 */
#include "display/log_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "display/log_file_text.h"
#include "platform/cp932.h"
#include "platform/append_file.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/local_time.h"
#include "platform/file_names.h"
#include "platform/string_printf.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

constexpr int kNumberedAlternatives = 100;

std::string BannerTime(std::time_t now) {
  std::tm tm{};
  // A failed local time conversion, or a result that does not fit, gives an empty time, since
  // strftime then returns 0.
  if (!LocalTime(now, &tm)) return {};
  char buffer[64];
  return std::string(buffer, std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M:%S", &tm));
}

}  // namespace

TLogFile::TLogFile(TLogFileContext& context, TLogFileKind kind)
    : context_(context), kind_(kind), enabled_(context.settings.enabled[static_cast<size_t>(kind)]) {}

TLogFile::~TLogFile() {
  // Close writes the end banner before the batch forgets this file.
  Close();
  context_.batch.Forget(*this);
}

void TLogFile::SetUnitName(std::string_view name) { unit_name_ = CleanLogName(name); }

void TLogFile::SetTargetName(std::string_view name) { target_name_ = CleanLogName(name); }

void TLogFile::SetEnabled(bool enabled) {
  // Disabling closes the file; enabling only lets the next line open it.
  if (!enabled) Close();
  enabled_ = enabled;
}

void TLogFile::ApplySettings() {
  SetEnabled(context_.settings.enabled[static_cast<size_t>(kind_)]);
  // CheckPath reopens an open file when the path computed now differs, for example after the names
  // or the time change it.
  CheckPath();
}

void TLogFile::WriteLine(std::string_view text) {
  // The first line after enabling or after a close opens the file; if that fails, the line is
  // dropped.
  if (!enabled_ || (!IsOpen() && !Open())) return;
  size_t start = held_.size();
  AppendLogFileLine(text, held_, spare_);
  EndHeldLine(start);
}

void TLogFile::WriteLine(const TLogLineSource& source) {
  if (!enabled_ || (!IsOpen() && !Open())) return;
  size_t start = held_.size();
  AppendLogFileLine(source, held_, spare_);
  EndHeldLine(start);
}

void TLogFile::CheckPath() {
  if (!IsOpen()) return;
  std::optional<fs::path> path = PathNow();
  // A path that cannot be computed now also closes the file and calls Open, which then switches
  // the log off.
  if (path && *path == path_) return;
  Close();
  Open();
}

void TLogFile::Tick() {
  // While failing, each tick retries the held lines.
  if (failing_) WriteHeld();
  if (!IsOpen() || !context_.settings.force_flush) return;
  // flush_counter_ counts ticks. With flush_seconds 5, the sixth tick writes and syncs, and
  // counting starts over.
  if (++flush_counter_ <= context_.settings.flush_seconds) return;
  flush_counter_ = 0;
  WriteHeld();
  // A parked file has handed everything to the operating system already.
  if (file_.IsOpen() && !file_.Sync()) SwitchOff("cannot be put on the disk", errno);
}

void TLogFile::Close() {
  if (!IsOpen()) return;
  // closing_ keeps Report quiet while the end banner is written.
  closing_ = true;
  WriteBanner(Sjis(" ログを終了"));
  WriteHeld();
  closing_ = false;
  if (!IsOpen()) return;  // the write failed and switched the writer off
  if (failing_) {
    // Lines that still could not be written are discarded and reported on stderr only.
    std::fprintf(stderr, "zephlora: the log file %s was closed with %zu lines still unwritten\n", Utf8FromPath(path_).c_str(),
                 held_lines_);
    held_.clear();
    held_lines_ = 0;
    torn_ = false;
    failing_ = false;
    context_.batch.Forget(*this);
  }
  context_.open_files.Forget(*this);
  file_.Close();
  open_ = false;
  path_.clear();
  file_path_.clear();
  flush_counter_ = 0;
}

std::optional<fs::path> TLogFile::PathNow() const {
  return LogFilePath(context_.settings, kind_, unit_name_, target_name_, context_.now());
}

bool TLogFile::Open() {
  std::optional<fs::path> path = PathNow();
  if (!path) {
    // path_ is set from the pattern only so that SwitchOff's message names something.
    path_ = PathFromSjis(context_.settings.patterns[static_cast<size_t>(kind_)]);
    SwitchOff(context_.settings.root.empty() ? "has no folder to go in" : "names no file", 0);
    return false;
  }
  path_ = *path;
  if (!OpenFirstAvailable(*path)) {
    // errno is saved at once, before other calls can change it.
    int error = errno;
    if (!IsPassingWriteFailure(error)) {
      SwitchOff("cannot be opened", error);
      return false;
    }
    // Open for the log though not for the system, as when parked: the
    // first write tries again and holds the lines while that fails.
    file_path_ = *path;
  }
  open_ = true;
  flush_counter_ = 0;
  WriteBanner(Sjis(" ログを開始"));
  // WriteBanner can switch the log off, so IsOpen decides the result.
  return IsOpen();
}

// The file itself, else the first numbered alternative that opens.
bool TLogFile::OpenFirstAvailable(const fs::path& path) {
  // Folders are created first. After the numbered alternatives fail, errno is set back to the
  // first failure, so the caller judges and reports that one.
  CreateFolders(path.parent_path(), TFilePrivacy::Shared);
  file_path_ = path;
  if (file_.Open(path)) return true;
  int error = errno;
  for (int n = 0; n < kNumberedAlternatives; ++n) {
    file_path_ = NumberedLogFilePath(path, n);
    if (file_.Open(file_path_)) return true;
  }
  errno = error;  // the reason the file itself did not open
  return false;
}

void TLogFile::Park() {
  WriteHeld();
  file_.Close();
}

bool TLogFile::Unpark() {
  CreateFolders(file_path_.parent_path(), TFilePrivacy::Shared);
  if (file_.Open(file_path_)) return true;
  Trouble("cannot be opened again", errno);
  return false;
}

void TLogFile::WriteBanner(std::string_view words) {
  WriteStripped("--------" + BannerTime(context_.now()) + std::string(words));
}

void TLogFile::WriteStripped(std::string_view text) {
  size_t start = held_.size();
  AppendStrippedLogFileLine(text, held_, spare_);
  EndHeldLine(start);
}

// The line from start on is held_'s last, file text without its CR LF.
void TLogFile::EndHeldLine(size_t start) {
  held_ += "\r\n";
  ++held_lines_;
  if (failing_) {  // the next tick tries again
    // Held lines are capped: beyond kHeldLogLines the oldest is dropped and counted in
    // dropped_lines_.
    if (held_lines_ > kHeldLogLines) DropOldestLine();
    return;
  }
  if (!context_.batch.IsAttached()) {
    WriteHeld();
    if (IsOpen()) context_.open_files.Touch(*this);
  } else if (start == 0) {
    context_.batch.Hold(*this);
    context_.open_files.Touch(*this);
  }
}

void TLogFile::WriteHeld() {
  // Nothing is written when no text is held or the file will not reopen.
  if (held_.empty() || (!file_.IsOpen() && !Unpark())) return;
  size_t written = 0;
  bool whole = file_.Write(held_, &written);
  // errno is read before DropWritten. After a partial write, the written part is dropped and the
  // rest is handled as trouble.
  int error = errno;
  DropWritten(written);
  if (!whole) {
    Trouble("cannot be written", error);
    return;
  }
  context_.batch.Forget(*this);
  Recovered();
}

// Example: held "ab\r\ncd\r\n" with 6 bytes written. One newline is gone, so held_lines_ falls by
// one; the last byte written is 'd', so torn_ is set; and "\r\n" remains.
void TLogFile::DropWritten(size_t bytes) {
  if (bytes == held_.size()) {
    held_.clear();
    held_lines_ = 0;
    torn_ = false;
    return;
  }
  std::string_view gone(held_.data(), bytes);
  for (size_t at = gone.find('\n'); at != std::string_view::npos; at = gone.find('\n', at + 1)) --held_lines_;
  if (bytes > 0) torn_ = held_[bytes - 1] != '\n';
  held_.erase(0, bytes);
}

// The rest of a line cut short in the file stays: without it the file
// would join two lines.
void TLogFile::DropOldestLine() {
  size_t from = 0;
  // With a torn first line, its tail up to the first newline is kept and the next line is dropped,
  // so "d\r\nef\r\n" loses "ef\r\n".
  if (torn_) from = held_.find('\n') + 1;
  size_t end = held_.find('\n', from);
  // When there is no whole line to drop, nothing changes.
  if (end == std::string::npos) return;
  held_.erase(from, end + 1 - from);
  --held_lines_;
  ++dropped_lines_;
}

void TLogFile::Trouble(const char* what, int error) {
  if (!IsPassingWriteFailure(error)) {
    SwitchOff(what, error);
    return;
  }
  file_.Close();  // opened afresh for the next try, in case the disk was changed
  context_.batch.Forget(*this);
  // Only the first failure in a run is reported; failing_ stays set until Recovered clears it.
  if (failing_) return;
  failing_ = true;
  std::fprintf(stderr, "zephlora: the log file %s %s: %s; its latest lines are kept until it can be written\n",
               Utf8FromPath(path_).c_str(), what, std::strerror(error));
  Report(StringPrintf(Sjis("ログファイル %s に書き込めません (%s)。書き込めるようになるまで最新の %zu 行を保持します"),
                      cp932::FromUtf8(Utf8FromPath(path_)).c_str(), std::strerror(error), kHeldLogLines));
}

void TLogFile::Recovered() {
  if (!failing_) return;
  failing_ = false;
  std::string text = StringPrintf(Sjis("ログファイル %s に再び書き込めるようになりました"),
                                  cp932::FromUtf8(Utf8FromPath(path_)).c_str());
  if (dropped_lines_ > 0) text += StringPrintf(Sjis(" (保持しきれなかった %zu 行は失われました)"), dropped_lines_);
  std::fprintf(stderr, "zephlora: the log file %s is written again (%zu lines lost)\n", Utf8FromPath(path_).c_str(),
               dropped_lines_);
  dropped_lines_ = 0;
  Report(text);
}

void TLogFile::Report(const std::string& text) const {
  // Nothing is reported while closing or when there is no report callback.
  if (!closing_ && context_.report) context_.report(*this, text);
}

// Clears all held state and disables the log; WriteLine then does nothing until SetEnabled or
// ApplySettings enables it again.
void TLogFile::SwitchOff(const char* what, int error) {
  std::fprintf(stderr, "zephlora: the log file %s %s%s%s; the log is no longer written to a file\n",
               Utf8FromPath(path_).c_str(), what, error ? ": " : "", error ? std::strerror(error) : "");
  context_.open_files.Forget(*this);
  context_.batch.Forget(*this);
  held_.clear();
  held_lines_ = 0;
  torn_ = false;
  failing_ = false;
  dropped_lines_ = 0;
  file_.Close();
  open_ = false;
  path_.clear();
  file_path_.clear();
  enabled_ = false;
}

}  // namespace zeph
