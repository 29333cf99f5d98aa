/*
 * Turns the preferences into log file settings, and a log's name pattern into the path of its file
 * under the log root. LogFilePath expands the pattern with the unit and target names and the local
 * date, replaces control bytes and breaks runs of dots, then splits the Shift_JIS text at "/" into
 * names in the file system's encoding, each fitted to the name limit; a result outside the root
 * gives no path. NumberedLogFilePath puts a number before a file name's extension.
 */
#include "display/log_file_path.h"

#include <vector>

#include "settings/preferences.h"
#include "display/formatter.h"
#include "platform/cp932.h"
#include "platform/file_names.h"
#include "platform/sjis.h"
#include "platform/string_printf.h"
#include "platform/local_time.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

// A whole file name within the limit; its extension survives the cut.
std::string FitWholeFileName(std::string_view name) {
  // A name without an extension gives npos and is fitted whole, with an empty extension.
  size_t dot = ExtensionStart(name);
  if (dot == std::string_view::npos) return FitFileName(name, {});
  return FitFileName(name.substr(0, dot), name.substr(dot));
}

std::string DatePiece(const char* format, const std::tm& tm) {
  // Sixteen bytes hold any piece asked for here; strftime returns 0 when the text does not fit,
  // which gives an empty piece.
  char buffer[16];
  size_t length = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, length);
}

std::string ExpandPattern(std::string_view pattern, std::string_view unit_name, std::string_view target_name,
                          std::time_t now) {
  std::tm tm{};
  // Without a local time the expansion is empty, and LogFilePath then gives no path.
  if (!LocalTime(now, &tm)) return {};
  std::string year = DatePiece("%Y", tm);
  std::string month = DatePiece("%m", tm);
  std::string day = DatePiece("%d", tm);
  TFormatter formatter;
  formatter.SetValue('s', unit_name);
  formatter.SetValue('p', unit_name);
  formatter.SetValue('c', target_name);
  formatter.SetValue('y', year);
  formatter.SetValue('m', month);
  formatter.SetValue('d', day);
  return formatter.Expand(WithSlashes(pattern));
}

// Of every two dots side by side the first becomes "_", so no name below
// the root can be "..".
void BreakDotRuns(std::string& text) {
  // Stepping by whole Shift_JIS characters keeps pos on a character's first byte. Example: "..."
  // becomes "__.", since each dot followed by a dot is changed in turn.
  for (size_t pos = 0; pos + 1 < text.size(); pos += SjisCharLength(text, pos)) {
    if (text[pos] == '.' && text[pos + 1] == '.') text[pos] = '_';
  }
}

// The names of a relative path in the file system's encoding, each within
// the limit; empty pieces and "." drop out.
std::vector<std::string> FileSystemNames(std::string_view relative) {
  std::vector<std::string> names;
  size_t start = 0;
  // The test is <= so the piece after the last "/" is taken too; "a//b" gives "a" and "b".
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);  // never a second byte
    if (slash == std::string_view::npos) slash = relative.size();
    std::string_view name = relative.substr(start, slash - start);
    if (!name.empty() && name != ".") names.push_back(cp932::ToUtf8(name));
    start = slash + 1;
  }
  return names;
}

}  // namespace

TLogFileSettings LogFileSettingsFrom(const TPreferences& preferences) {
  TLogFileSettings settings;
  settings.root = FolderFromText(preferences.LogRootDir);
  // An empty root from the text falls back to the default log folder, made absolute.
  if (settings.root.empty()) settings.root = AbsoluteFolder(DefaultLogRootFolder());
  // Both lists follow the order of TLogFileKind, since LogFilePath indexes them by the kind's
  // value.
  settings.patterns = {preferences.UnitLogFile, preferences.ChannelLogFile, preferences.TalkLogFile,
                       preferences.DCCChatLogFile, preferences.URLLogFile};
  settings.enabled = {preferences.EnableUnitLog, preferences.EnableChannelLog, preferences.EnableTalkLog,
                      preferences.EnableDCCChatLog, preferences.EnableURLLog};
  settings.force_flush = preferences.ForceFlushLog;
  settings.flush_seconds = preferences.FlushLogTime;
  return settings;
}

std::string CleanLogName(std::string_view name) {
  std::string cleaned(name);
  ReplaceSingleByteChars(cleaned, IsReservedInFileName);
  // A name that would drop out of a path or name the parent folder becomes "_".
  if (cleaned.empty() || cleaned == "." || cleaned == "..") return "_";
  return cleaned;
}

std::optional<fs::path> LogFilePath(const TLogFileSettings& settings, TLogFileKind kind,
                                    std::string_view unit_name, std::string_view target_name, std::time_t now) {
  if (settings.root.empty()) return std::nullopt;
  std::string relative =
      ExpandPattern(settings.patterns[static_cast<size_t>(kind)], unit_name, target_name, now);
  ReplaceSingleByteChars(relative, IsControlByte);
  BreakDotRuns(relative);
  // A pattern that ends in a separator names a folder, not a file.
  if (relative.empty() || relative.back() == '/') return std::nullopt;
  std::vector<std::string> names = FileSystemNames(relative);
  if (names.empty()) return std::nullopt;
  fs::path path = settings.root;
  // Every folder name is fitted whole; only the last name keeps its extension through the cut.
  for (size_t i = 0; i + 1 < names.size(); ++i) path /= PathFromUtf8(FitFileName(names[i], {}));
  path /= PathFromUtf8(FitWholeFileName(names.back()));
  // The path is refused unless it lies inside the root.
  if (!IsInsideFolder(settings.root, path)) return std::nullopt;
  return path;
}

fs::path NumberedLogFilePath(const fs::path& path, int number) {
  std::string name = Utf8FromPath(path.filename());
  size_t dot = ExtensionStart(name);
  std::string_view stem = std::string_view(name).substr(0, dot);
  // Example: "talk.txt" with 2 gives "talk_02.txt", and "talk" gives "talk_02"; numbers above 99
  // take more digits. Only the stem is cut to fit.
  std::string extension = StringPrintf("_%02d", number);
  if (dot != std::string::npos) extension += name.substr(dot);
  return path.parent_path() / PathFromUtf8(FitFileName(stem, extension));
}

}  // namespace zeph
