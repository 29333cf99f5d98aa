/*
 * Collects INI text in memory with CR LF line ends and hands it to the file only in Close, which
 * writes and then commits. SaveIniFile writes a whole file through one opened writer.
 * SaveIniSection runs an unopened writer to collect one section and splices that text into the
 * existing file in place of the section.
 */
#include "settings/ini_writer.h"

#include <cstdio>
#include <optional>

#include "settings/ini_file.h"
#include "settings/line_list.h"

namespace zeph {

TIniWriter::~TIniWriter() {
  // A writer destroyed while open still writes and commits its text, but the result is lost.
  if (file_.IsOpen()) Close();
}

bool TIniWriter::Open(const std::filesystem::path& path, TFilePrivacy privacy) {
  text_.clear();
  // The text starts empty again, so no separator comes before the first header.
  last_section_named_ = false;
  return file_.Open(path, privacy);
}

bool TIniWriter::Close() { return file_.Write(text_) && file_.Commit(); }

void TIniWriter::WriteSection(std::string_view name) {
  // Sections "A" then "B" give "[A]\r\n\r\n", A's entries, then "\r\n[B]\r\n\r\n"; after "[]" the
  // next header follows the entries directly.
  if (last_section_named_) text_ += "\r\n";
  text_ += '[';
  Append(name);
  text_ += "]\r\n\r\n";
  // Only a named section asks for a separator before the next header.
  last_section_named_ = !name.empty();
}

void TIniWriter::WriteString(std::string_view key, std::string_view value) {
  Append(key);
  text_ += '=';
  Append(value);
  text_ += "\r\n";
}

void TIniWriter::WriteInteger(std::string_view key, int value) { WriteString(key, std::to_string(value)); }

void TIniWriter::WriteBool(std::string_view key, bool value) { WriteString(key, value ? "true" : "false"); }

void TIniWriter::WriteHex(std::string_view key, unsigned value) {
  char digits[16];
  // At least six hex digits, zero-padded: 255 gives "0000ff", and values above 0xffffff print more
  // digits.
  std::snprintf(digits, sizeof digits, "%06x", value);
  WriteString(key, digits);
}

// Drops CR, LF and NUL bytes, so a key or value cannot break its line: "a\r\nb" is appended as
// "ab".
void TIniWriter::Append(std::string_view bytes) {
  size_t kept = 0;  // where the run of bytes not yet appended starts
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0') continue;
    text_.append(bytes.substr(kept, i - kept));
    kept = i + 1;
  }
  text_.append(bytes.substr(kept));
}

bool SaveIniFile(const std::filesystem::path& path, TFilePrivacy privacy,
                 const std::function<void(TIniWriter&)>& write) {
  if (path.has_parent_path()) CreateFolders(path.parent_path(), TFilePrivacy::OwnerOnly);
  TIniWriter writer;
  if (!writer.Open(path, privacy)) return false;
  write(writer);
  return writer.Close();
}

namespace {

// Sections are set apart by one blank line, as the writer sets them.
void EndWithBlankLine(std::string* text) {
  if (!text->empty() && !text->ends_with("\r\n\r\n")) *text += "\r\n";
}

}  // namespace

bool SaveIniSection(const std::filesystem::path& path, std::string_view section, TFilePrivacy privacy,
                    const std::function<void(TIniWriter&)>& write) {
  TIniWriter section_writer;  // never opened: it only collects the text
  write(section_writer);
  TLineList old_file;
  old_file.LoadFromFile(path);  // a missing file has no other sections
  std::string text;
  bool inside = false;
  bool placed = false;
  for (const std::string& line : old_file.Lines()) {
    if (std::optional<std::string_view> header = IniHeaderName(line)) {
      bool was_inside = inside;
      // Every line of the replaced section, its header included, is left out; the new text goes
      // where the first header of that name stood, and later sections with that name are dropped
      // as well.
      inside = *header == section;
      if (inside && !placed) {
        text += section_writer.Text();
        placed = true;
      }
      // On leaving the replaced section, a blank line is ensured before the following header.
      if (was_inside && !inside) EndWithBlankLine(&text);
    }
    if (!inside) text.append(line).append("\r\n");
  }
  // A section the file lacked is appended at the end after a blank line.
  if (!placed) {
    EndWithBlankLine(&text);
    text += section_writer.Text();
  }
  if (path.has_parent_path()) CreateFolders(path.parent_path(), TFilePrivacy::OwnerOnly);
  TAtomicFile file;
  // The file is committed only when its write succeeded.
  return file.Open(path, privacy) && file.Write(text) && file.Commit();
}

}  // namespace zeph
