/*
 * Lists and loads theme pictures from two folders, the profile image folder first and then the
 * shared one. ListThemePictures gathers regular files whose names end in a picture extension,
 * converts each name with cp932::FromUtf8, then sorts and de-duplicates, so a name found in both
 * folders is listed once. LoadThemePicture checks the name with FindThemePicture, then tries the
 * profile folder before the shared one, so a profile copy takes precedence.
 */
#include "display/theme_pictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/cp932.h"
#include "platform/sjis.h"
#include "platform/file_names.h"

namespace zeph {

namespace fs = std::filesystem;

namespace {

bool IsPictureName(std::string_view file) {
  std::string name = AsciiLowerText(file);
  for (std::string_view extension : {".jpg", ".jpeg", ".jpe", ".bmp"})
    if (name.size() > extension.size() && name.ends_with(extension)) return true;
  return false;
}

}  // namespace

std::vector<std::string> ListThemePictures(const TThemeFolders& folders) {
  std::vector<std::string> names;
  for (const fs::path* folder : {&folders.profile_image, &folders.shared_image}) {
    std::error_code error;
    // A missing or unreadable folder sets `error` instead of throwing, so that folder is skipped;
    // an error while advancing ends the walk of that folder.
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code type_error;
      std::string file = Utf8FromPath(it->path().filename());
      // If the type check fails, is_regular_file returns false and the entry is skipped.
      if (it->is_regular_file(type_error) && IsPictureName(file)) names.push_back(cp932::FromUtf8(file));
    }
  }
  std::sort(names.begin(), names.end());
  // unique only drops adjacent repeats, so the sort must come first.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::optional<TRgbPicture> LoadThemePicture(const TThemeFolders& folders, std::string_view name) {
  if (!FindThemePicture(folders, name)) return std::nullopt;
  for (const fs::path* folder : {&folders.profile_image, &folders.shared_image})
    if (auto picture = LoadImageFile(*folder / PathFromSjis(name))) return picture;
  return std::nullopt;
}

}  // namespace zeph
