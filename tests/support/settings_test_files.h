#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/cp932.h"

// Files as the settings tests write and compare them.
namespace zeph::test {

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files in the folder besides the ones named: leftovers of a save.
inline int OtherFiles(const std::filesystem::path& folder, std::initializer_list<const char*> names) {
  int others = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    bool named = false;
    for (const char* name : names) named = named || entry.path().filename() == name;
    if (!named) ++others;
  }
  return others;
}

// A file as the Windows client writes it: the UTF-8 text in Shift_JIS,
// every "\n" as CR LF.
inline std::string WindowsText(std::string_view utf8) {
  std::string crlf;
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return cp932::FromUtf8(crlf);
}

}  // namespace zeph::test
