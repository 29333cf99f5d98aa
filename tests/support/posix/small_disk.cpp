/*
 * Mounts a 1 MiB tmpfs on a folder, so a test can fill it to the last byte and then free one page
 * or everything.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace zeph::test {
namespace fs = std::filesystem;
namespace {

constexpr size_t kPage = 4096;

// Writes until the disk refuses; at most `limit` bytes.
void WriteUntilFull(const fs::path& file, size_t limit) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string chunk(kPage, 'f');
  // The loop stops at the first write that fails or writes nothing, such as on a full disk. The
  // min keeps the last write within the limit, so a limit of 4096 takes one write.
  for (size_t done = 0; done < limit;) {
    ssize_t n = write(fd, chunk.data(), std::min(chunk.size(), limit - done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

TSmallDisk::TSmallDisk(const fs::path& folder) : folder_(folder) {
  fs::create_directories(folder_);
  // Mounting needs privileges; mounted_ records success, so the destructor only unmounts a mount
  // made here.
  mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
}

TSmallDisk::~TSmallDisk() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

void TSmallDisk::Fill() {
  // The page file is written before the filler, so FreePage later gives back exactly one page of
  // room.
  WriteUntilFull(folder_ / ".page", kPage);
  WriteUntilFull(folder_ / ".filler", SIZE_MAX);
}

void TSmallDisk::FreePage() { fs::remove(folder_ / ".page"); }

void TSmallDisk::FreeAll() {
  FreePage();
  fs::remove(folder_ / ".filler");
}

}  // namespace zeph::test
