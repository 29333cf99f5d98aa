/*
 * Finds the executable's folder through the /proc/self/exe link, empty when that link cannot be
 * read.
 */
#include "platform/program_folder.h"

#include <system_error>

namespace zeph {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program.parent_path();
}

}  // namespace zeph
