/*
 * Saves files atomically: TAtomicFile writes a uniquely named temporary file beside the target,
 * commits it to the disk, and then replaces the target with it, so readers see either the old file
 * or the whole new one. Every failure goes through Fail, which reports to NoteSaveFailed and
 * deletes the temporary while the target stays as it was; a successful Commit calls
 * NoteSaveWorked. RemoveLeftoverTempFiles reads the owner's process id back out of the temporary
 * names TempName made and deletes the ones whose owner is gone or that are a day old. The file
 * also creates folders, moves files without replacing, and tells whether a path is an executable
 * file.
 */
#include "platform/files.h"
#include "platform/save_failures.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <optional>
#include <string_view>

// On Windows a file's privacy comes from the access list it inherits from
// its folder: the profile lies in the user's own folder, which others
// cannot read, so both kinds of privacy create files alike.
namespace zeph {
namespace fs = std::filesystem;
namespace {

// Open tries this many names before it gives up, and only while each try fails because the name
// exists.
constexpr int kTempNameTries = 100;

fs::path TempName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // For example, target settings.ini, process 4242 and counter 7 give ".settings.ini.tmp-4242-7-"
  // followed by the low 24 bits of the clock ticks; TempFileOwner parses this form back.
  std::wstring name = L"." + target.filename().wstring() + L".tmp-" + std::to_wstring(GetCurrentProcessId()) +
                      L"-" + std::to_wstring(counter++) + L"-" + std::to_wstring(ticks & 0xFFFFFF);
  return target.parent_path() / name;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // Writes at most 1 GiB per call, and short writes loop until every byte is out.
    unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1 << 30));
    int n = _write(fd, bytes.data(), chunk);
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Whether every byte of a regular file can be read.
bool IsReadableFile(const fs::path& path) {
  std::error_code ec;
  // is_regular_file follows symbolic links.
  if (!fs::is_regular_file(path, ec)) return false;
  int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return false;
  char buffer[65536];
  int n;
  // Reads to the end; a read error leaves n at -1, so the result is false.
  while ((n = _read(fd, buffer, sizeof buffer)) > 0) {
  }
  _close(fd);
  return n == 0;
}

// ReplaceFileW keeps the old file's attributes and access list; a file that
// is not there yet is moved into place. Both wait until the move is on the
// disk.
bool ReplaceWith(const fs::path& temp, const fs::path& target) {
  // When ReplaceFileW fails, the plain move below is tried as well.
  if (fs::exists(target) &&
      ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return true;
  // MOVEFILE_REPLACE_EXISTING covers a target that ReplaceFileW could not replace.
  return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

bool CreateFolders(const fs::path& folder, TFilePrivacy) {
  std::error_code ec;
  // Its error is ignored: the result depends only on whether the folder exists afterwards. The
  // privacy argument is not used.
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

// Destroying the object without a Commit deletes the temporary file.
TAtomicFile::~TAtomicFile() { Discard(); }

bool TAtomicFile::Open(const fs::path& path, TFilePrivacy) {
  if (IsOpen()) return false;
  // The flag is reset so the object can be used again after a failed save.
  failed_ = false;
  target_ = path;
  int error = 0;
  // Ends on success or on any error other than EEXIST.
  for (int i = 0; i < kTempNameTries && fd_ < 0; ++i) {
    temp_ = TempName(target_);
    fd_ = _wopen(temp_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd_ >= 0) break;
    error = errno;
    // When creation fails, that name may belong to another file.
    temp_.clear();  // not ours: never to be removed
    if (error != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail("cannot create a temporary file", error);
    return false;
  }
  return true;
}

bool TAtomicFile::Write(std::string_view bytes) {
  // After the first failure every write is refused, and Commit then only discards.
  if (!IsOpen() || failed_) return false;
  if (!WriteAll(fd_, bytes)) Fail("cannot write", errno);
  return !failed_;
}

bool TAtomicFile::Commit() {
  if (!IsOpen() || failed_) {
    Discard();
    return false;
  }
  // The data is flushed to the disk before the move, so the new name never points at data that is
  // not yet written.
  if (_commit(fd_) != 0) {
    Fail("cannot write", errno);
    return false;
  }
  // fd_ is cleared before _close so that the Discard inside Fail does not close the descriptor a
  // second time.
  int fd = fd_;
  fd_ = -1;
  if (_close(fd) != 0) {
    Fail("cannot write", errno);
    return false;
  }
  // KeepUnreadableOldFile reports its own failure.
  if (!KeepUnreadableOldFile()) return false;
  if (!ReplaceWith(temp_, target_)) {
    // The Win32 calls set no errno, so EACCES is what gets reported.
    Fail("cannot replace the file", EACCES);
    return false;
  }
  // The temporary file now carries the target's name; clearing temp_ keeps Discard from deleting
  // anything.
  temp_.clear();
  NoteSaveWorked(target_);
  return true;
}

void TAtomicFile::Discard() {
  if (IsOpen()) {
    _close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    DeleteFileW(temp_.c_str());
    temp_.clear();
  }
}

void TAtomicFile::Fail(const char* what, int error) {
  // The report comes first; save_failures turns repeated failures of one file into a single
  // report.
  NoteSaveFailed(target_, what, error);
  failed_ = true;
  Discard();
}

bool TAtomicFile::KeepUnreadableOldFile() {
  std::error_code ec;
  // symlink_status counts a dangling link as existing, and IsReadableFile fails for it, so the
  // link is set aside; a missing target needs nothing kept.
  if (!fs::exists(fs::symlink_status(target_, ec)) || IsReadableFile(target_)) return true;
  fs::path backup = target_;
  backup += ".bak";
  // For example, settings.ini becomes settings.ini.bak, replacing any older .bak.
  if (!MoveFileExW(target_.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Fail("cannot keep the unreadable old file", EACCES);
    return false;
  }
  std::fprintf(stderr, "zephlora: %s could not be read; it was kept as %s\n", target_.string().c_str(),
               backup.string().c_str());
  return true;
}

namespace {

constexpr std::wstring_view kTempMark = L".tmp-";
constexpr int64_t kLeftoverAgeSeconds = 24 * 60 * 60;

bool AllDigits(std::wstring_view text) {
  return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

// The process id in a name TempName made: ".<file>.tmp-<pid>-<n>-<ticks>".
std::optional<DWORD> TempFileOwner(std::wstring_view name) {
  size_t mark = name.rfind(kTempMark);
  // A leading dot is required, and mark >= 2 requires at least one character of the file's name:
  // ".a.tmp-" has its mark at 2.
  if (name.size() < 2 || name[0] != L'.' || mark == std::wstring_view::npos || mark < 2) return std::nullopt;
  std::wstring_view rest = name.substr(mark + kTempMark.size());
  size_t first = rest.find(L'-');
  size_t second = first == std::wstring_view::npos ? first : rest.find(L'-', first + 1);
  if (second == std::wstring_view::npos) return std::nullopt;
  std::wstring_view pid = rest.substr(0, first);
  // ".settings.ini.tmp-4242-7-123456" gives rest "4242-7-123456" and pid 4242; at most 9 digits
  // keeps the number within a DWORD.
  if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(rest.substr(first + 1, second - first - 1)) ||
      !AllDigits(rest.substr(second + 1)))
    return std::nullopt;
  return static_cast<DWORD>(std::stoul(std::wstring(pid)));
}

bool ProcessRuns(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // Access denied means the process exists but cannot be opened, so it counts as running; any
  // other error counts as not running.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  // A zero wait times out only while the process still runs.
  bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

}  // namespace

int RemoveLeftoverTempFiles(const fs::path& folder) {
  std::error_code ec;
  int removed = 0;
  auto now = fs::file_time_type::clock::now();
  // When the folder cannot be opened, ec is set, the loop is empty, and 0 is returned.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::optional<DWORD> owner = TempFileOwner(entry.path().filename().wstring());
    std::error_code entry_error;
    // Names TempName did not make, as well as folders and links, are skipped.
    if (!owner || !entry.is_regular_file(entry_error) || entry.is_symlink(entry_error)) continue;
    auto age = std::chrono::duration_cast<std::chrono::seconds>(now - entry.last_write_time(entry_error)).count();
    // A file is kept only while its owner runs and the file is less than a day old; the age limit
    // also bounds a process id that now belongs to another program.
    if (ProcessRuns(*owner) && age < kLeftoverAgeSeconds) continue;
    if (DeleteFileW(entry.path().c_str())) ++removed;
  }
  return removed;
}

TMoveResult MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails on any name that exists.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return TMoveResult::Moved;
  DWORD error = GetLastError();
  // Only these two codes mean the name is taken; every other error is Failed.
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? TMoveResult::NameTaken : TMoveResult::Failed;
}

// What CreateProcessW starts by itself; a script would need its interpreter.
bool IsExecutableFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  std::wstring extension = path.extension().wstring();
  // The extension is lower-cased, so ".EXE" counts as well.
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  return extension == L".exe" || extension == L".com";
}

}  // namespace zeph
