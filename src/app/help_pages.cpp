/*
 * Turns a topic into a page file under the help folder and a window's name into the topic F1 opens
 * there. FindHelpPage refuses any topic that would reach outside the help folder.
 */
#include "app/help_pages.h"

#include <utility>

namespace zeph {
namespace {

using namespace help_topic;

// HelpTopicOfWindow scans this table in order. Several windows share one page, and a window
// missing from it gets an empty topic.
constexpr std::pair<std::string_view, const char*> kWindowTopics[] = {
    {"CMainFrame", kMainWindow},
    {"TSearchPanel", kShortcutKeys},
    {"TPasteConfirmDialog", kShortcutKeys},
    {"TDccWindow", kDcc},
    {"TChatRequestDialog", kDcc},
    {"TMacroSettingsWindow", kMacro},
    {"TMacroFileEditor", kMacro},
    {"TMacroItemDialog", kMacro},
    {"TPopupMenuEditor", kMacro},
    {"TPopupItemDialog", kMacro},
    {"TServerTlsPage", kSecure},
    {"TCertificateDialog", kSecure},
    {"TPreferencesDialog", kSettings},
    {"TServerPropertyDialog", kSettings},
    {"TFirstStartWizard", kIndex},
    {"TMemberInfoWindow", kMainWindow},
    {"TChannelListWindow", kMainWindow},
};

}  // namespace

std::filesystem::path HelpFolder(const std::filesystem::path& share_folder) {
  return share_folder / "zephlora" / "help";
}

std::filesystem::path FindHelpPage(const std::filesystem::path& help_folder, std::string_view topic) {
  std::filesystem::path relative = std::filesystem::path(topic).lexically_normal();
  // lexically_normal folds inner climbs, so only a leading ".." can still leave the folder:
  // "macro/../../x" becomes "../x" and is refused. The empty check comes first so begin() is never
  // read on an empty path.
  if (topic.empty() || relative.is_absolute() || relative.begin()->string() == "..") return {};
  std::filesystem::path page = help_folder / relative;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing, so an unreadable
  // page is simply not found.
  return std::filesystem::is_regular_file(page, ec) ? page : std::filesystem::path();
}

std::string_view HelpTopicOfWindow(std::string_view window_name) {
  // A qualified class name such as "zeph::TDccWindow" loses its namespace and then matches
  // "TDccWindow" in the table.
  if (window_name.starts_with("zeph::")) window_name.remove_prefix(6);
  for (const auto& [name, topic] : kWindowTopics) {
    if (name == window_name) return topic;
  }
  return {};
}

}  // namespace zeph
