#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display/line_history.h"
#include "display/log_file_path.h"
#include "display/log_write_batch.h"
#include "display/open_log_files.h"
#include "platform/append_file.h"

namespace zeph {

struct TLogLineSource;
class TLogFile;

// The lines a writer keeps while its file cannot be written.
inline constexpr size_t kHeldLogLines = 10000;

// What every log file writer of the program shares: the settings, the
// clock that dates the files and the banners, the bound on open files, and
// the batch that writes their lines before the program waits.
struct TLogFileContext {
  TLogFileSettings settings;
  std::function<std::time_t()> now;
  TOpenLogFiles open_files;
  TLogWriteBatch batch;
  // Tells the user of a log file that failed or works again (internal
  // text); the writer may be written to from inside. Unset: not told.
  std::function<void(const TLogFile& file, const std::string& text)> report;
};

// Writes one log (a unit log, a channel, a talk, a DCC chat or the URL
// history) to a file per day, Shift_JIS lines ending in CR LF. The file
// opens with the first line, with a banner, and closes with a banner when
// the writer is switched off or destroyed. Each line reaches the operating
// system as it is written, or with the context's batch before the program
// next waits; with ForceFlushLog the file is also put on the disk every
// FlushLogTime seconds. While open, the writer may let the
// operating system's file go (Park) when many others were written more
// recently; its next line opens the same file again.
//
// When the disk fails the file (full, over quota, an I/O error, its folder
// removed while open), the writer holds its latest lines (kHeldLogLines at
// most, the oldest dropped) and tries again every second; the lines follow
// in order, a line cut short by the failure is completed, once writing
// works again. The failure and the recovery are each told once. Any
// other failure (a file that cannot be opened under its name or any
// numbered alternative, a file too large) switches the writer off until it
// is switched on again, with one line on standard error.
class TLogFile final : public TLineSink {
 public:
  // Starts with the kind's switch from the settings; the context must
  // outlive the writer.
  TLogFile(TLogFileContext& context, TLogFileKind kind);
  ~TLogFile() override;
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  // The values of %s and %p, and of %c; stored cleaned (CleanLogName).
  // A changed name moves the writer to another file only with CheckPath.
  void SetUnitName(std::string_view name);
  void SetTargetName(std::string_view name);

  bool Enabled() const { return enabled_; }
  // Switching off closes the file with its banner.
  void SetEnabled(bool enabled);
  // The kind's switch and the path from the current settings.
  void ApplySettings();

  // One line of the log, its control bytes removed.
  void WriteLine(std::string_view text) override;
  // The line a log was handed: time, place, nick piece and body.
  void WriteLine(const TLogLineSource& source);
  // When the file open now is not the one the settings and the date name,
  // closes it and opens that one.
  void CheckPath();
  // Once a second: the periodic flush, and another try at a file that
  // failed.
  void Tick();
  void Close();
  // Closes the operating system's file but not the log: no banner, and the
  // next line appends to the same file.
  void Park();
  // Hands the lines gathered for the batch to the operating system.
  void WriteHeld();

  // Whether the log's file is open (between its banners), parked or not.
  bool IsOpen() const { return open_; }
  // The path the open file was opened for, even when a numbered
  // alternative had to be taken; empty while closed.
  const std::filesystem::path& Path() const { return path_; }
  // The file the settings and today's date name.
  std::optional<std::filesystem::path> PathNow() const;
  // Whether lines wait for a file that cannot be written now.
  bool Failing() const { return failing_; }

 private:
  bool Open();
  bool OpenFirstAvailable(const std::filesystem::path& path);
  // The file of a parked writer, opened again.
  bool Unpark();
  void WriteBanner(std::string_view words);
  void WriteStripped(std::string_view text);
  void EndHeldLine(size_t start);
  // Drops the file without a banner and switches off, saying why once.
  void SwitchOff(const char* what, int error);
  // A failure of the disk keeps the lines for later; any other switches off.
  void Trouble(const char* what, int error);
  void Recovered();
  // Takes what reached the file off the front of the held lines.
  void DropWritten(size_t bytes);
  void DropOldestLine();
  void Report(const std::string& text) const;

  TLogFileContext& context_;
  const TLogFileKind kind_;
  std::string unit_name_;
  std::string target_name_;
  bool enabled_;
  bool open_ = false;
  TAppendFile file_;
  std::filesystem::path path_;
  std::filesystem::path file_path_;  // where the file is: path_ or a numbered alternative
  int flush_counter_ = 0;
  std::string held_;   // lines not yet written, ready for the file
  std::string spare_;  // reused for the few lines that need a second buffer
  size_t held_lines_ = 0;
  bool torn_ = false;  // held_ starts with the rest of a line cut short in the file
  bool failing_ = false;
  bool closing_ = false;
  size_t dropped_lines_ = 0;
};

}  // namespace zeph
