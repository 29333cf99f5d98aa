#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

// An open file of bytes: no text mode and no buffering, the same on every
// platform.
namespace zeph {

enum class TFileAccess { Read, Write, ReadWrite };
enum class TFileDisposition {
  OpenExisting,  // fail if the file is missing
  OpenAlways,    // create it if missing, keep its contents
  CreateAlways,  // create it or empty it
  // Create it, failing if the name exists in any form (a symbolic link
  // too); only then did this open make the file.
  CreateNew,
  // Like OpenExisting, but a symbolic link in the last place is refused:
  // the file must be the one named, not one a link points at.
  OpenExistingNotLink,
};
enum class TSeekFrom { Begin, Current, End };

class TFile {
 public:
  TFile() = default;
  ~TFile() { Close(); }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // New files are 0666 less the umask. Fails if the file is already open.
  bool Open(const std::filesystem::path& path, TFileAccess access, TFileDisposition disposition);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Bytes moved, 0 at the end of the file, or -1 on a failure; an
  // interrupted call is repeated.
  int64_t Read(char* buffer, size_t size);
  int64_t Write(const char* data, size_t size);
  // Puts what was written on the disk.
  bool Sync();
  bool Seek(int64_t offset, TSeekFrom from);
  // Cuts the file at the current position.
  bool TruncateHere();
  // The size of an open regular file; nothing for anything else (a
  // folder, a pipe, a device).
  std::optional<int64_t> RegularFileSize() const;

 private:
  int fd_ = -1;
};

}  // namespace zeph
