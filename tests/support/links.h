#pragma once

#include <filesystem>
#include <system_error>

namespace zeph::test {

// Makes `link` point at `target`; false where the system makes no links
// (a Windows program without the right), so the caller can skip.
inline bool MakeLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code ec;
  std::filesystem::create_symlink(target, link, ec);
  return !ec;
}

}  // namespace zeph::test
