/*
 * Puts share/ beside the program's folder, so /opt/z/bin gives /opt/z/share.
 */
#include "platform/program_folder.h"

namespace zeph {

std::filesystem::path ProgramShareFolder() {
  std::filesystem::path program = ProgramFolder();
  return program.empty() ? program : program.parent_path() / "share";
}

}  // namespace zeph
