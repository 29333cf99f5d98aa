#include "dcc/transfer_file.h"

#include "dcc/received_file_name.h"
#include "platform/files.h"

namespace zeph {
namespace fs = std::filesystem;

bool TReceiveFile::Create(const fs::path& folder, std::string_view cleaned_name, bool hidden) {
  if (file_.IsOpen() || !CreateFolders(folder, TFilePrivacy::Shared)) return false;
  for (int number = kNoNumber; number <= kLastIncompleteNumber; ++number) {
    std::optional<fs::path> path = FileInFolder(folder, IncompleteFileName(cleaned_name, number, hidden));
    if (!path) return false;
    if (file_.Open(*path, TFileAccess::ReadWrite, TFileDisposition::CreateNew)) {
      path_ = *path;
      return true;
    }
    std::error_code error;
    if (!fs::exists(fs::symlink_status(*path, error))) return false;  // not a name clash
  }
  return false;
}

bool TReceiveFile::OpenExisting(const fs::path& path, int64_t position) {
  if (file_.IsOpen()) return false;
  if (!file_.Open(path, TFileAccess::ReadWrite, TFileDisposition::OpenExistingNotLink)) return false;
  std::optional<int64_t> size = file_.RegularFileSize();
  if (!size || *size < position) {
    file_.Close();
    return false;
  }
  path_ = path;
  return true;
}

bool TReceiveFile::Write(const char* bytes, size_t length, int64_t position) {
  if (!file_.Seek(position, TSeekFrom::Begin)) return false;
  while (length > 0) {
    int64_t written = file_.Write(bytes, length);
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

void TReceiveFile::Close(int64_t position) {
  if (!file_.IsOpen()) return;
  if (!file_.Seek(position, TSeekFrom::Begin) || !file_.TruncateHere()) position = file_.RegularFileSize().value_or(0);
  file_.Close();
  std::error_code error;
  if (position == 0) fs::remove(path_, error);
}

std::optional<fs::path> MoveToFinalName(const fs::path& from, const fs::path& folder, std::string_view cleaned_name) {
  for (int number = kNoNumber; number <= kLastFinalNumber; ++number) {
    std::optional<fs::path> to = FileInFolder(folder, FinalFileName(cleaned_name, number));
    if (!to) return std::nullopt;
    TMoveResult result = MoveWithoutReplacing(from, *to);
    if (result == TMoveResult::Moved) return to;
    if (result == TMoveResult::Failed) return std::nullopt;
  }
  return std::nullopt;
}

fs::path SetIncompleteFileHidden(const fs::path& path, bool hidden) {
  const std::string name = IncompleteNameShown(path.filename().string(), hidden);
  if (name.empty() || name == path.filename().string()) return path;
  const fs::path to = path.parent_path() / name;
  return MoveWithoutReplacing(path, to) == TMoveResult::Moved ? to : path;
}

bool TSendFile::Open(const fs::path& path) {
  Close();
  if (!file_.Open(path, TFileAccess::Read, TFileDisposition::OpenExisting)) return false;
  std::optional<int64_t> size = file_.RegularFileSize();
  if (!size) {
    file_.Close();
    return false;
  }
  size_ = *size;
  return true;
}

void TSendFile::Close() { file_.Close(); }

long TSendFile::Read(char* destination, size_t length, int64_t position) {
  if (!file_.Seek(position, TSeekFrom::Begin)) return -1;
  return static_cast<long>(file_.Read(destination, length));
}

}  // namespace zeph
