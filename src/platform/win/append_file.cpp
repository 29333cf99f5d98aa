#include "platform/append_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

namespace zeph {

// Opened for appending only, so every write lands at the end even beside
// another program's writes; shared for reading but not for writing, which
// keeps a second writer out as the lock does elsewhere.
bool TAppendFile::Open(const std::filesystem::path& path) {
  if (IsOpen()) return false;
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = GetLastError() == ERROR_SHARING_VIOLATION ? EWOULDBLOCK : EACCES;
    return false;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    errno = EINVAL;
    return false;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return false;
  }
  fd_ = fd;
  return true;
}

void TAppendFile::Close() {
  if (!IsOpen()) return;
  _close(fd_);
  fd_ = -1;
}

bool TAppendFile::Write(std::string_view bytes, size_t* written) {
  size_t done = 0;
  if (written) *written = 0;
  if (!IsOpen()) return false;
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  while (done < bytes.size()) {
    DWORD put = 0;
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 30));
    if (!WriteFile(file, bytes.data() + done, chunk, &put, nullptr)) {
      DWORD error = GetLastError();
      errno = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ENOSPC : EIO;
      break;
    }
    if (put == 0) {
      errno = ENOSPC;  // nothing taken and no reason given: the disk is full
      break;
    }
    done += put;
    if (written) *written = done;
  }
  return done == bytes.size();
}

bool TAppendFile::Sync() { return IsOpen() && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd_))); }

bool IsPassingWriteFailure(int error) { return error == ENOSPC || error == EIO; }

}  // namespace zeph
