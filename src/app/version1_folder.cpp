/*
 * Locates a version 1 installation and its per-user settings files, matching file and folder names
 * without regard to ASCII case. An installation is looked for in the application's folder and then
 * in a sibling folder, and counts only where the user's general ini file is a regular file.
 */
#include "app/version1_folder.h"

#include <string>
#include <system_error>

#include "platform/file_names.h"
#include "platform/sjis.h"

namespace zeph {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) { return AsciiLowerText(a) == AsciiLowerText(b); }

}  // namespace

std::optional<fs::path> FindEntryIgnoringCase(const fs::path& folder, std::string_view name) {
  std::error_code error;
  // An exact name is taken first; otherwise the first listed entry equal up to ASCII case, in
  // listing order; an unreadable folder gives nothing.
  if (fs::exists(folder / name, error)) return folder / name;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (SameIgnoringAsciiCase(Utf8FromPath(it->path().filename()), name)) return it->path();
  return std::nullopt;
}

std::optional<fs::path> FindVersion1ConfigFile(const fs::path& source, std::string_view user_name,
                                               std::string_view suffix) {
  auto config = FindEntryIgnoringCase(source, "Config");
  if (!config) return std::nullopt;
  // For user "default" and suffix "-general.ini" the name sought inside Config is
  // "default-general.ini".
  return FindEntryIgnoringCase(*config, std::string(user_name) + std::string(suffix));
}

bool HasVersion1Settings(const fs::path& source, std::string_view user_name) {
  std::error_code error;
  auto general = FindVersion1ConfigFile(source, user_name, "-general.ini");
  return general && fs::is_regular_file(*general, error);
}

std::vector<fs::path> Version1Candidates(const fs::path& application) {
  // Both "/opt/z" and "/opt/z/" give the folder /opt/z, so the candidates are /opt/z and
  // /opt/zephlora1, tried in that order.
  fs::path folder = application.has_filename() ? application : application.parent_path();
  return {folder, folder.parent_path() / "zephlora1"};
}

std::optional<fs::path> FindVersion1Installation(const fs::path& application, std::string_view user_name) {
  for (const fs::path& folder : Version1Candidates(application))
    if (HasVersion1Settings(folder, user_name)) return folder;
  return std::nullopt;
}

}  // namespace zeph
