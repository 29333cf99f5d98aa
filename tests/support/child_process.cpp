/*
 * Returns everything the child wrote to its log file, read back as raw bytes.
 */
#include "support/child_process.h"

#include <fstream>
#include <iterator>

namespace zeph::test {

std::string TChildProcess::Output() const {
  std::ifstream log(log_file_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(log), {});
}

}  // namespace zeph::test
