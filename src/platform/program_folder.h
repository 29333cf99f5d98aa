#pragma once

#include <filesystem>

namespace zeph {

// The folder of the running program's executable file (its bin/ folder once
// installed); empty when the system does not tell.
std::filesystem::path ProgramFolder();

// The data shipped with the program: share/ beside its bin/ folder, both
// when installed under a prefix and in the build tree.
std::filesystem::path ProgramShareFolder();

}  // namespace zeph
