/*
 * Builds the defaults that depend on the user's folders, and the numbered group names; every other
 * preference keeps its TPreferences initial value.
 */
#include "settings/preferences.h"

#include "platform/file_names.h"
#include "platform/sjis.h"
#include "platform/user_folders.h"

namespace zeph {
// Names count from 1, so index 0 gives "グループ1".
std::string DefaultGroupName(int index) { return Sjis("グループ") + std::to_string(index + 1); }

std::array<TUserGroup, kUserGroupCount> DefaultUserGroups() {
  std::array<TUserGroup, kUserGroupCount> groups;
  for (int g = 0; g < kUserGroupCount; ++g) groups[static_cast<size_t>(g)].name = DefaultGroupName(g);
  return groups;
}

std::filesystem::path DefaultLogRootFolder() {
  std::filesystem::path documents = DocumentsFolder();
  // The desktop is used when the documents folder is unknown (empty).
  return (documents.empty() ? DesktopFolder() : documents) / "ZephloraLog";
}

TPreferences DefaultPreferences() {
  TPreferences prefs;
  prefs.LogRootDir = TextFromFolder(DefaultLogRootFolder(), true);
  prefs.DCCRootDir = TextFromFolder(DesktopFolder(), false);
  return prefs;
}

}  // namespace zeph
