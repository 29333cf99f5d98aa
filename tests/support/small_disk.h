#pragma once

#include <filesystem>

namespace zeph::test {

// A file system of 1 MiB of its own (tmpfs), to be filled up, for as long
// as the object lives. Mounting needs root; Mounted() says whether it worked.
class TSmallDisk {
 public:
  explicit TSmallDisk(const std::filesystem::path& folder);
  ~TSmallDisk();
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return folder_; }
  // Takes every free byte, leaving one page apart that FreePage gives back.
  void Fill();
  void FreePage();
  void FreeAll();

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace zeph::test
