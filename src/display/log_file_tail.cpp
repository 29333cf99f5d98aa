#include "display/log_file_tail.h"

#include <fstream>

namespace zeph {
namespace {

// Enough for the lines asked for at any ordinary length; a file with longer
// lines yields fewer.
constexpr std::streamoff kBytesPerLine = 512;

}  // namespace

std::vector<std::string> ReadLastLogLines(const std::filesystem::path& path, size_t count) {
  std::vector<std::string> lines;
  std::ifstream file(path, std::ios::binary);
  if (!file || count == 0) return lines;
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  std::streamoff window = static_cast<std::streamoff>(count) * kBytesPerLine;
  std::streamoff start = size > window ? size - window : 0;
  file.seekg(start);
  std::string line;
  // A window that starts inside a line leaves out that piece.
  if (start > 0) std::getline(file, line);
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
  return lines;
}

}  // namespace zeph
