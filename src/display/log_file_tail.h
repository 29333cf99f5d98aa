#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zeph {

// The last lines of a log file, oldest first, without their CR LF; at most
// count of them. Only the file's end is read: a day's log may be large.
std::vector<std::string> ReadLastLogLines(const std::filesystem::path& path, size_t count);

}  // namespace zeph
