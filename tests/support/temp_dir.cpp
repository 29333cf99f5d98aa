#include "support/temp_dir.h"

#include <random>
#include <vector>

namespace zeph::test {
namespace {

// What can go goes; the rest stays. The library's remove_all goes round
// for ever on Windows where a file is still open.
void RemoveTree(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
    std::vector<std::filesystem::path> children;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
      children.push_back(it->path());
    for (const auto& child : children) RemoveTree(child);
  }
  std::filesystem::remove(path, ec);
}

}  // namespace

TTempDir::TTempDir() {
  // A random name made only by this process: create_directory fails for
  // one that exists.
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    path_ = std::filesystem::temp_directory_path() / ("zephlora-test-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(path_, ec)) break;
  }
}

TTempDir::~TTempDir() { RemoveTree(path_); }

}  // namespace zeph::test
