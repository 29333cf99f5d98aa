/*
 * Maps macro file names to paths in the macro folder, and reads and writes their items as record
 * lines. Names are checked before any path is built. Shift_JIS names become UTF-8 file names
 * ending in ".lmf". Saving creates the folder first.
 */
#include "macro/macro_file.h"

#include <system_error>

#include "settings/line_list.h"
#include "macro/record_line.h"
#include "platform/cp932.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".lmf";

bool IsUsableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Steps by Shift_JIS character, so a trail byte equal to '\\' inside a two-byte character is not
  // rejected; only one-byte characters are checked.
  for (size_t pos = 0; pos < name.size();) {
    size_t length = SjisCharLength(name, pos);
    unsigned char c = static_cast<unsigned char>(name[pos]);
    if (length == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')) return false;
    pos += length;
  }
  return true;
}

}  // namespace

std::vector<TMacroItem> ParseMacroFile(std::string_view bytes) {
  TLineList lines;
  lines.SetText(bytes);
  return ReadRecords(lines, ParseMacroItem);
}

std::string MacroFileText(const std::vector<TMacroItem>& items) { return RecordLines(items, MacroItemLine).Text(); }

std::optional<fs::path> MacroFilePath(const fs::path& macro_folder, std::string_view name) {
  if (!IsUsableName(name)) return std::nullopt;
  return macro_folder / PathFromUtf8(cp932::ToUtf8(name) + std::string(kExtension));
}

bool LoadMacroItems(const fs::path& path, std::vector<TMacroItem>* items) {
  TLineList lines;
  if (!lines.LoadFromFile(path)) return false;
  *items = ReadRecords(lines, ParseMacroItem);
  return true;
}

bool LoadMacroFile(const fs::path& macro_folder, std::string_view name, TMacroFile* file) {
  std::optional<fs::path> path = MacroFilePath(macro_folder, name);
  if (!path || !LoadMacroItems(*path, &file->items)) return false;
  // The name is set only on success.
  file->name = name;
  return true;
}

bool SaveMacroFile(const fs::path& macro_folder, const TMacroFile& file) {
  std::optional<fs::path> path = MacroFilePath(macro_folder, file.name);
  if (!path) return false;
  // Made before the save, so a missing folder does not make the first file fail.
  CreateFolders(macro_folder, TFilePrivacy::Shared);
  return RecordLines(file.items, MacroItemLine).SaveToFile(*path);
}

}  // namespace zeph
