/*
 * Turns folder text from the settings and paths into file-system folders and names, and checks
 * whether a path stays below a folder. FolderFromText changes "\" to "/", keeps any drive prefix
 * as it is, changes reserved bytes to "_", converts the text from Shift_JIS and keeps it only when
 * it is absolute. TextFromFolder goes the other way and returns empty when a round trip through
 * Shift_JIS changes the name. CutUtf8 and FitFileName trim names to a byte limit without splitting
 * a UTF-8 character.
 */
#include "platform/file_names.h"

#include <cstring>

#include "platform/cp932.h"

namespace zeph {
namespace fs = std::filesystem;

namespace {

// The characters a folder typed in the settings may not hold; separators
// stay.
bool IsBadInFolder(unsigned char c) { return IsControlByte(c) || (c != 0 && std::strchr(":<>*?|\"", c)); }

// The last whole character of a Shift_JIS text.
std::string_view LastSjisChar(std::string_view text) {
  // The walk starts at the front because a trail byte can look like ASCII. `last` ends on the
  // start of the final whole character.
  size_t pos = 0, last = 0;
  while (pos < text.size()) {
    last = pos;
    pos += SjisCharLength(text, pos);
  }
  return text.substr(last);
}

}  // namespace

bool IsReservedInFileName(unsigned char c) { return IsBadInFolder(c) || c == '\\' || c == '/'; }

std::string WithSlashes(std::string_view text) {
  std::string out(text);
  FoldSingleByteChars(out, [](char c) { return c == '\\' ? '/' : c; });
  return out;
}

fs::path AbsoluteFolder(const fs::path& folder) {
  fs::path root = folder.lexically_normal();
  if (!root.is_absolute()) return {};
  // A normalized "/home/x/" has an empty filename, so parent_path drops the trailing separator and
  // gives "/home/x".
  return root.has_filename() ? root : root.parent_path();
}

// "C:" before the first separator, where the file system has drives.
size_t DriveLength(std::string_view text) {
  // This is worked out once. Only a system whose paths have root names sees "C:" as a drive.
  // Elsewhere the colon is replaced and the path stays relative, so FolderFromText returns empty.
  static const bool has_drives = fs::path("C:/").has_root_name();
  bool drive = has_drives && text.size() >= 2 && text[1] == ':' &&
               ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  return drive ? 2 : 0;
}

fs::path FolderFromText(std::string_view text) {
  std::string cleaned = WithSlashes(text);
  size_t drive = DriveLength(cleaned);
  // The drive is split off before the replacement, so the colon of "C:" is not turned into "_".
  std::string rest = cleaned.substr(drive);
  ReplaceSingleByteChars(rest, IsBadInFolder);
  return AbsoluteFolder(PathFromSjis(cleaned.substr(0, drive) + rest));
}

std::string TextFromFolder(const fs::path& folder, bool trailing_separator) {
  std::string utf8 = Utf8FromPath(folder);
  std::string text = cp932::FromUtf8(utf8);
  // If converting back does not give the same UTF-8, some character has no Shift_JIS form.
  if (cp932::ToUtf8(text) != utf8) return {};
  if (!trailing_separator || text.empty()) return text;
  // A last byte 0x5C may be the second byte of a character such as "ソ".
  std::string_view last = LastSjisChar(text);
  // The separator is added only when the last whole character is not already one.
  if (last != "/" && last != "\\") text += static_cast<char>(fs::path::preferred_separator);
  return text;
}

fs::path PathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8FromPath(const fs::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

fs::path PathFromSjis(std::string_view sjis) { return PathFromUtf8(cp932::ToUtf8(sjis)); }

std::string_view CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  return text.substr(0, limit);
}

std::string FitFileName(std::string_view stem, std::string_view extension, size_t limit) {
  std::string name(stem);
  name += extension;
  if (name.size() <= limit) return name;
  // The extension alone fills the limit, so the whole name is cut and the extension is shortened
  // with it.
  if (extension.size() >= limit) return std::string(CutUtf8(name, limit));
  // For example, a 300-byte stem with ".txt" and limit 255 gives 251 bytes of stem plus ".txt".
  return std::string(CutUtf8(stem, limit - extension.size())) + std::string(extension);
}

size_t ExtensionStart(std::string_view name) {
  size_t dot = name.rfind('.');
  // A dot at index 0 (".profile") counts as part of the name, not as an extension.
  return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

bool IsInsideFolder(const fs::path& folder, const fs::path& path) {
  fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  // The relative path is empty when the two paths cannot be related and "." for the folder itself.
  // For example, folder "/a" and path "/a/b/../../c" give "../c", so the result is false.
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace zeph
