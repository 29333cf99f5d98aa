/*
 * Keeps the disk side of transfers on POSIX calls. TReceiveFile creates a new temporary file with
 * O_EXCL under the first free numbered name, or reopens a partial one, writes with pwrite at
 * explicit positions, and on Close truncates to the received length; MoveToFinalName and
 * SetIncompleteFileHidden then rename it without replacing anything. TSendFile opens a regular
 * file read-only and reads with pread at given positions.
 */
#include "dcc/transfer_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dcc/received_file_name.h"
#include "platform/files.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

// Read and write for everyone the umask allows; execute for no one, so a
// received file never runs by a click.
constexpr mode_t kReceivedFileMode = 0666;

// Moves without replacing: renameat2 where the file system knows it, else
// a hard link and the removal of the old name.
int MoveNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Other errors, EEXIST among them, go back to the caller; only a kernel or file system lacking
  // the flag takes the link path.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // link fails with EEXIST when the target exists, so the fallback never replaces either.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

}  // namespace

TReceiveFile::~TReceiveFile() {
  if (fd_ >= 0) close(fd_);
}

bool TReceiveFile::Create(const fs::path& folder, std::string_view cleaned_name, bool hidden) {
  if (fd_ >= 0 || !CreateFolders(folder, TFilePrivacy::Shared)) return false;
  // O_EXCL makes each try atomic: EEXIST moves on to the next number, any other error ends the
  // search.
  for (int number = kNoNumber; number <= kLastIncompleteNumber; ++number) {
    std::optional<fs::path> path = FileInFolder(folder, IncompleteFileName(cleaned_name, number, hidden));
    if (!path) return false;
    fd_ = open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReceivedFileMode);
    if (fd_ >= 0) {
      path_ = *path;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TReceiveFile::OpenExisting(const fs::path& path, int64_t position) {
  if (fd_ >= 0) return false;
  int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < position) {
    close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

bool TReceiveFile::Write(const char* bytes, size_t length, int64_t position) {
  while (length > 0) {
    ssize_t written = pwrite(fd_, bytes, length, position);
    // A write interrupted by a signal is retried; zero or another error counts as failure.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<size_t>(written);
    position += written;
  }
  return true;
}

void TReceiveFile::Close(int64_t position) {
  if (fd_ < 0) return;
  // When truncation fails, the file's actual end decides whether it counts as empty.
  if (ftruncate(fd_, position) != 0) position = lseek(fd_, 0, SEEK_END);
  close(fd_);
  fd_ = -1;
  if (position == 0) unlink(path_.c_str());
}

std::optional<fs::path> MoveToFinalName(const fs::path& from, const fs::path& folder, std::string_view cleaned_name) {
  // The plain final name first, then "_00" to "_9999"; the first name MoveNoReplace can take wins.
  for (int number = kNoNumber; number <= kLastFinalNumber; ++number) {
    std::optional<fs::path> to = FileInFolder(folder, FinalFileName(cleaned_name, number));
    if (!to) return std::nullopt;
    int error = MoveNoReplace(from, *to);
    if (error == 0) return to;
    if (error != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

fs::path SetIncompleteFileHidden(const fs::path& path, bool hidden) {
  const std::string name = IncompleteNameShown(path.filename().string(), hidden);
  // A name that is no partial file's, or already in the wanted form, stays as it is.
  if (name.empty() || name == path.filename().string()) return path;
  const fs::path to = path.parent_path() / name;
  // On a clash or error the file keeps its old path.
  return MoveNoReplace(path, to) == 0 ? to : path;
}

TSendFile::~TSendFile() { Close(); }

bool TSendFile::Open(const fs::path& path) {
  Close();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  size_ = status.st_size;
  return true;
}

void TSendFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

long TSendFile::Read(char* destination, size_t length, int64_t position) const {
  ssize_t n;
  do {
    n = pread(fd_, destination, length, position);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

}  // namespace zeph
