#pragma once

#include <filesystem>
#include <string_view>

// The Japanese help pages: HTML files shipped in share/zephlora/help, which
// lies beside the program's bin/ folder both when installed and in the
// build tree.
namespace zeph {

namespace help_topic {
inline constexpr const char* kIndex = "index.html";
inline constexpr const char* kMainWindow = "mainwindow.html";
inline constexpr const char* kShortcutKeys = "shortcutkey.html";
inline constexpr const char* kMacro = "macro/index.html";
inline constexpr const char* kDcc = "dcc.html";
inline constexpr const char* kSettings = "settings.html";
inline constexpr const char* kSecure = "secure.html";
}  // namespace help_topic

// The help folder within the program's share/ folder.
std::filesystem::path HelpFolder(const std::filesystem::path& share_folder);

// The page of a topic ("macro/index.html"), or empty when it is missing. A
// topic comes from a macro's menu word too: one that climbs out of the
// help folder finds nothing.
std::filesystem::path FindHelpPage(const std::filesystem::path& help_folder, std::string_view topic);

// The page F1 opens in a window, by the window's class or object name
// ("CMainFrame", "TDccWindow"); empty when the window has no page of its
// own and the caller asks its parent.
std::string_view HelpTopicOfWindow(std::string_view window_name);

}  // namespace zeph
