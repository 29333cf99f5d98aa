/*
 * Loads a plugin library by absolute path and finds its symbols, and TWorkingFolder switches the
 * working folder for one scope and returns to the old one at its end.
 */
#include "platform/plugin_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace zeph {

TPluginLibrary::TPluginLibrary(const std::filesystem::path& path) {
  if (!path.is_absolute()) return;
  // A relative path leaves handle_ null, so the system's library search is never used; RTLD_NOW
  // fails the load at once on a missing symbol.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

TPluginLibrary::~TPluginLibrary() {
  if (handle_) dlclose(handle_);
}

void* TPluginLibrary::Find(const std::string& name) const {
  if (!handle_ || name.empty()) return nullptr;
  if (void* function = dlsym(handle_, name.c_str())) return function;
  // Falls back to the name with a leading underscore.
  return dlsym(handle_, ("_" + name).c_str());
}

TWorkingFolder::TWorkingFolder(const std::filesystem::path& folder) {
  previous_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // When "." cannot be opened, no chdir is tried; a failed chdir leaves previous_ at -1, so the
  // destructor does nothing.
  if (previous_ >= 0 && chdir(folder.c_str()) != 0) {
    close(previous_);
    previous_ = -1;
  }
}

TWorkingFolder::~TWorkingFolder() {
  if (previous_ < 0) return;
  if (fchdir(previous_) != 0) {
    // Nowhere better to go: the folder we came from is gone.
  }
  close(previous_);
}

}  // namespace zeph
