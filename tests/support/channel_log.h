#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

// The log files a running program writes, read from outside it.
namespace zeph::test {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first file below `root` in a folder named after the channel; empty
// when there is none yet.
inline std::filesystem::path FindChannelLog(const std::filesystem::path& root, const std::string& channel) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
    if (entry.is_regular_file() && entry.path().parent_path().filename() == channel) return entry.path();
  }
  return {};
}

// Waits up to ten seconds for the channel's log file to hold `text`; the
// file found (which may lack the text), or empty.
inline std::filesystem::path WaitForChannelLog(const std::filesystem::path& root, const std::string& channel,
                                               const std::string& text) {
  std::filesystem::path log;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    log = FindChannelLog(root, channel);
    if (!log.empty() && ReadWholeFile(log).find(text) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return log;
}

}  // namespace zeph::test
