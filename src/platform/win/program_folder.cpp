#include "platform/program_folder.h"

#include <windows.h>

#include <string>

namespace zeph {

std::filesystem::path ProgramFolder() {
  // The name grows until it fits: a long path may pass MAX_PATH.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace zeph
