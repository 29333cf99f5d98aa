/*
 * Wraps a C runtime descriptor for files, with fd_ at -1 while closed. Open turns the access and
 * disposition into _wopen flags, after a reparse-point check for OpenExistingNotLink. Read and
 * Write move at most 1 GiB per call and can return fewer bytes than asked, so callers loop until
 * done.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>

// Files open in binary mode: the C runtime's text mode would turn LF into
// CR LF and stop reading at a Ctrl-Z byte.
namespace zeph {
namespace {

// 1 GiB fits both the unsigned count that _read and _write take and the int they return.
constexpr size_t kMostPerCall = 1u << 30;

int OpenFlags(TFileAccess access, TFileDisposition disposition) {
  // _O_NOINHERIT keeps the descriptor from passing to child processes.
  int flags = _O_BINARY | _O_NOINHERIT;
  switch (access) {
    case TFileAccess::Read: flags |= _O_RDONLY; break;
    case TFileAccess::Write: flags |= _O_WRONLY; break;
    case TFileAccess::ReadWrite: flags |= _O_RDWR; break;
  }
  switch (disposition) {
    case TFileDisposition::OpenExisting: break;
    case TFileDisposition::OpenAlways: flags |= _O_CREAT; break;
    case TFileDisposition::CreateAlways: flags |= _O_CREAT | _O_TRUNC; break;
    case TFileDisposition::CreateNew: flags |= _O_CREAT | _O_EXCL; break;
    // Adds no flags; Open refuses links for this disposition before it opens the file.
    case TFileDisposition::OpenExistingNotLink: break;
  }
  return flags;
}

}  // namespace

bool TFile::Open(const std::filesystem::path& path, TFileAccess access, TFileDisposition disposition) {
  if (IsOpen()) return false;
  if (disposition == TFileDisposition::OpenExistingNotLink) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // Symbolic links and junctions are reparse points; a missing file also fails here.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  }
  // The mode bits apply only when the file is created; _S_IWRITE keeps it from being read-only.
  fd_ = _wopen(path.c_str(), OpenFlags(access, disposition), _S_IREAD | _S_IWRITE);
  return IsOpen();
}

void TFile::Close() {
  if (!IsOpen()) return;
  _close(fd_);
  fd_ = -1;
}

int64_t TFile::Read(char* buffer, size_t size) {
  // Returns the count read, 0 at the end, or -1 on an error.
  return _read(fd_, buffer, static_cast<unsigned>(std::min(size, kMostPerCall)));
}

int64_t TFile::Write(const char* data, size_t size) {
  return _write(fd_, data, static_cast<unsigned>(std::min(size, kMostPerCall)));
}

bool TFile::Sync() { return IsOpen() && _commit(fd_) == 0; }

bool TFile::Seek(int64_t offset, TSeekFrom from) {
  int whence = from == TSeekFrom::Begin ? SEEK_SET : from == TSeekFrom::End ? SEEK_END : SEEK_CUR;
  // _lseeki64 returns -1 on failure.
  return _lseeki64(fd_, offset, whence) >= 0;
}

bool TFile::TruncateHere() {
  int64_t here = _lseeki64(fd_, 0, SEEK_CUR);
  // _chsize_s cuts the file, or extends it, to the current position.
  return here >= 0 && _chsize_s(fd_, here) == 0;
}

std::optional<int64_t> TFile::RegularFileSize() const {
  struct _stat64 status {};
  // A device or a pipe has no regular size and gives nullopt.
  if (_fstat64(fd_, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return status.st_size;
}

}  // namespace zeph
