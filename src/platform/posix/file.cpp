/*
 * Wraps a POSIX file descriptor: Open turns the access and disposition into open(2) flags, and
 * Read, Write, Seek, Sync, TruncateHere and RegularFileSize then act on that descriptor until
 * Close sets it back to -1. Read and Write retry only calls cut short by a signal and pass every
 * other result through unchanged.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zeph {
namespace {

int OpenFlags(TFileAccess access, TFileDisposition disposition) {
  // O_CLOEXEC keeps the descriptor out of any program this process starts.
  int flags = O_CLOEXEC;
  switch (access) {
    case TFileAccess::Read: flags |= O_RDONLY; break;
    case TFileAccess::Write: flags |= O_WRONLY; break;
    case TFileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  switch (disposition) {
    case TFileDisposition::OpenExisting: break;
    case TFileDisposition::OpenAlways: flags |= O_CREAT; break;
    case TFileDisposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case TFileDisposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    // Without O_CREAT a missing file fails, and O_NOFOLLOW also fails when the last part of the
    // path is a symbolic link.
    case TFileDisposition::OpenExistingNotLink: flags |= O_NOFOLLOW; break;
  }
  return flags;
}

}  // namespace

bool TFile::Open(const std::filesystem::path& path, TFileAccess access, TFileDisposition disposition) {
  // A file that is already open is kept; Open never swaps it for another.
  if (IsOpen()) return false;
  // The 0666 mode only matters when a file is created, and the process umask trims it.
  fd_ = open(path.c_str(), OpenFlags(access, disposition), 0666);
  return IsOpen();
}

void TFile::Close() {
  if (!IsOpen()) return;
  close(fd_);
  fd_ = -1;
}

int64_t TFile::Read(char* buffer, size_t size) {
  ssize_t got;
  do {
    // A short count is returned as it is; 0 means end of file and -1 an error other than EINTR.
    got = read(fd_, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

int64_t TFile::Write(const char* data, size_t size) {
  ssize_t put;
  do {
    put = write(fd_, data, size);
  } while (put < 0 && errno == EINTR);
  return put;
}

bool TFile::Sync() { return IsOpen() && fsync(fd_) == 0; }

bool TFile::Seek(int64_t offset, TSeekFrom from) {
  int whence = from == TSeekFrom::Begin ? SEEK_SET : from == TSeekFrom::End ? SEEK_END : SEEK_CUR;
  return lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

// Cuts the file at the current position, so bytes after the last one written or sought to are
// dropped.
bool TFile::TruncateHere() {
  off_t here = lseek(fd_, 0, SEEK_CUR);
  return here >= 0 && ftruncate(fd_, here) == 0;
}

std::optional<int64_t> TFile::RegularFileSize() const {
  struct stat status {};
  // Pipes, sockets, folders and a failed fstat all give no size.
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_size;
}

}  // namespace zeph
