/*
 * Builds and recognises the names received files get on disk. Peer names pass through
 * CleanReceivedName in internal text; DiskName then converts them to UTF-8 and fits prefix, stem,
 * number suffix and extension within kMaxFileNameBytes. IsIncompleteFileOf rebuilds those names to
 * recognise a partial file, and IncompleteNameShown swaps its hidden and plain prefixes.
 * FileInFolder is the final check that a name stays a single entry of its folder.
 */
#include "dcc/received_file_name.h"

#include "settings/preferences.h"
#include "platform/cp932.h"
#include "platform/file_names.h"
#include "platform/string_printf.h"
#include "platform/user_folders.h"

namespace zeph {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kIncompletePrefix = "_incomplete_";
constexpr std::string_view kHiddenIncompletePrefix = "._incomplete_";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// prefix + stem + suffix + ext within the limit, where name_utf8 = stem +
// ext. An extension so long that the number would not fit beside it
// counts as part of the stem, so the number always survives the cut.
std::string DiskName(std::string_view name_utf8, std::string_view prefix, std::string_view suffix) {
  // The prefix is never cut, so everything else must fit in what it leaves.
  size_t limit = kMaxFileNameBytes - prefix.size();
  size_t dot = ExtensionStart(name_utf8);
  // An extension whose length plus the suffix's reaches the limit would leave nothing for the
  // stem, so the whole name is treated as stem and cut, keeping the suffix.
  if (dot != std::string_view::npos && name_utf8.size() - dot + suffix.size() >= limit) dot = std::string_view::npos;
  std::string_view stem = name_utf8.substr(0, dot);
  std::string tail(suffix);
  if (dot != std::string_view::npos) tail += name_utf8.substr(dot);
  std::string name = std::string(prefix) + FitFileName(stem, tail, limit);
  // A stem cut away entirely must not leave a hidden file.
  if (prefix.empty() && name.front() == '.') name.front() = '_';
  return name;
}

// Numbers below 100 get two digits: 7 gives "_07", 1234 gives "_1234".
std::string NumberSuffix(int number) { return number == kNoNumber ? std::string() : StringPrintf("_%02d", number); }

}  // namespace

std::string CleanReceivedName(std::string_view name) {
  std::string cleaned(name);
  ReplaceSingleByteChars(cleaned, IsReservedInFileName);
  // Empty, "." and ".." would name no file or a folder, so each becomes "_".
  if (cleaned.empty() || cleaned == "." || cleaned == "..") return "_";
  if (cleaned.front() == '.') cleaned.front() = '_';
  return cleaned;
}

std::string IncompleteFileName(std::string_view cleaned_name, int number, bool hidden) {
  return DiskName(cp932::ToUtf8(cleaned_name), hidden ? kHiddenIncompletePrefix : kIncompletePrefix,
                  NumberSuffix(number));
}

std::string FinalFileName(std::string_view cleaned_name, int number) {
  return DiskName(cp932::ToUtf8(cleaned_name), {}, NumberSuffix(number));
}

std::string IncompleteNameShown(std::string_view disk_name, bool hidden) {
  std::string_view rest;
  if (disk_name.starts_with(kHiddenIncompletePrefix)) rest = disk_name.substr(kHiddenIncompletePrefix.size());
  else if (disk_name.starts_with(kIncompletePrefix)) rest = disk_name.substr(kIncompletePrefix.size());
  else return {};
  // Only the prefix changes; stem, number and extension carry over.
  return std::string(hidden ? kHiddenIncompletePrefix : kIncompletePrefix) + std::string(rest);
}

bool IsIncompleteFileOf(std::string_view disk_name, std::string_view cleaned_name) {
  const std::string_view prefix =
      disk_name.starts_with(kHiddenIncompletePrefix) ? kHiddenIncompletePrefix : kIncompletePrefix;
  if (!disk_name.starts_with(prefix)) return false;
  std::string name_utf8 = cp932::ToUtf8(cleaned_name);
  if (disk_name == DiskName(name_utf8, prefix, {})) return true;
  // Wherever "_" and digits stand, they may be the number.
  for (size_t start = prefix.size(); start < disk_name.size(); ++start) {
    if (disk_name[start] != '_') continue;
    size_t end = start + 1;
    while (end < disk_name.size() && IsDigit(disk_name[end])) ++end;
    if (end == start + 1) continue;
    if (disk_name == DiskName(name_utf8, prefix, disk_name.substr(start, end - start))) return true;
  }
  return false;
}

fs::path ReceiveRootFolder(const TPreferences& preferences) {
  fs::path root = FolderFromText(preferences.DCCRootDir);
  return root.empty() ? AbsoluteFolder(DesktopFolder()) : root;
}

fs::path ReceiveFolder(const TPreferences& preferences, std::string_view nick) {
  fs::path root = ReceiveRootFolder(preferences);
  if (root.empty() || !preferences.ReceiveInNickFolder) return root;
  std::string folder = FitFileName(cp932::ToUtf8(CleanReceivedName(nick)), {});
  // A nick that cannot be one name of the root falls back to the root itself.
  return FileInFolder(root, folder).value_or(root);
}

std::optional<fs::path> FileInFolder(const fs::path& folder, std::string_view disk_name) {
  if (disk_name.empty() || disk_name == "." || disk_name == ".." || disk_name.size() > kMaxFileNameBytes ||
      disk_name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
    return std::nullopt;
  fs::path path = folder / fs::path(disk_name);
  if (!IsInsideFolder(folder, path)) return std::nullopt;
  return path;
}

}  // namespace zeph
