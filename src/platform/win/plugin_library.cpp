#include "platform/plugin_library.h"

#include <windows.h>

namespace zeph {

// Dependencies are searched beside the plug-in and in the system folders,
// never in the working folder.
TPluginLibrary::TPluginLibrary(const std::filesystem::path& path) {
  if (!path.is_absolute()) return;
  handle_ = LoadLibraryExW(path.c_str(), nullptr,
                           LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!handle_) handle_ = LoadLibraryW(path.c_str());  // systems without the search flags
}

TPluginLibrary::~TPluginLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* TPluginLibrary::Find(const std::string& name) const {
  if (!handle_ || name.empty()) return nullptr;
  auto module = static_cast<HMODULE>(handle_);
  if (auto function = GetProcAddress(module, name.c_str())) return reinterpret_cast<void*>(function);
  return reinterpret_cast<void*>(GetProcAddress(module, ("_" + name).c_str()));
}

TWorkingFolder::TWorkingFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  previous_folder_ = std::filesystem::current_path(ec);
  if (ec) return;
  std::filesystem::current_path(folder, ec);
  if (ec) previous_folder_.clear();
}

TWorkingFolder::~TWorkingFolder() {
  if (previous_folder_.empty()) return;
  std::error_code ec;
  std::filesystem::current_path(previous_folder_, ec);  // nowhere better to go if it is gone
}

}  // namespace zeph
