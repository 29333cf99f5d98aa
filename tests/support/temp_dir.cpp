#include "support/temp_dir.h"

#include <random>

namespace zeph::test {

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

TTempDir::~TTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace zeph::test
