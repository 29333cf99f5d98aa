/*
 * Turns the application folder, the login name and the USER argument into the profile's folder
 * layout, then creates those folders and clears the leftovers of cut-short saves in them.
 * SafeFolderName cleans each name before it becomes a path part. Setup fills every path once, and
 * CreateAll and RemoveLeftoverSaves only read what Setup filled in.
 */
#include "app/app_folders.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/user_folders.h"

namespace zeph {

std::string SafeFolderName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    switch (c) {
      // Each byte is replaced in place, so the length never changes: "a/b:c" becomes "a_b_c".
      case ':': case '<': case '>': case '*': case '?': case '|': case '"': case '/': case '\\': c = '_'; break;
      default:
        // The cast keeps bytes of 0x80 and above, such as multibyte text, as they are, since a
        // plain char may be signed and negative.
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
        break;
    }
  }
  // Only the whole name is checked: "..." and "a.." stay as they are.
  if (safe == "." || safe == "..") safe = "_";
  return safe;
}

std::filesystem::path DefaultApplicationFolder() {
  if (std::filesystem::path home = PathFromEnvironment("ZEPHLORA_HOME"); !home.empty()) return home;
  if (std::filesystem::path data = PathFromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / "zephlora";
  return HomeFolder() / ".local" / "share" / "zephlora";
}

TAppFolders TAppFolders::Setup(const std::filesystem::path& application, std::string_view login_name,
                               std::string_view user_argument) {
  TAppFolders f;
  f.application = application;
  f.user_name = SafeFolderName(login_name);
  if (!user_argument.empty()) {
    f.profile = SafeFolderName(user_argument);
  } else if (!f.user_name.empty() && std::filesystem::exists(application / "multiuser.ini")) {
    f.profile = f.user_name;
  } else {
    f.profile = "default";
  }
  // With no USER value this is the login name even when the profile came out as "default".
  f.version1_user = user_argument.empty() ? f.user_name : f.profile;
  f.shared_theme = application / "theme";
  f.shared_theme_image = f.shared_theme / "image";
  f.profile_folder = application / "users" / f.profile;
  f.config = f.profile_folder / "config";
  f.macro = f.profile_folder / "macro";
  f.macro_data = f.macro / "file";
  f.macro_sound = f.macro / "sound";
  f.profile_theme = f.profile_folder / "theme";
  f.profile_theme_image = f.profile_theme / "image";
  return f;
}

bool TAppFolders::CreateAll() const {
  // With &= every folder is still tried after a failure, and the result is false if any one
  // failed.
  bool ok = CreateFolders(shared_theme_image, TFilePrivacy::Shared);
  // The configuration holds passwords.
  ok &= CreateFolders(config, TFilePrivacy::OwnerOnly);
  ok &= CreateFolders(macro_data, TFilePrivacy::Shared);
  ok &= CreateFolders(macro_sound, TFilePrivacy::Shared);
  ok &= CreateFolders(profile_theme_image, TFilePrivacy::Shared);
  return ok;
}

void TAppFolders::RemoveLeftoverSaves() const {
  for (const std::filesystem::path* folder : {&config, &macro, &macro_data, &macro_sound, &profile_theme,
                                              &profile_theme_image, &shared_theme, &shared_theme_image})
    RemoveLeftoverTempFiles(*folder);
}

}  // namespace zeph
