/*
 * Splits pasted text into lines at CR LF, LF or CR and builds the edits a multi-line paste can go
 * through: joining into one line, dropping blank lines, or putting a quote mark in front. Every
 * edit splits through PasteLines, so all of them treat a line end at the very end of the text
 * alike, and the two line-wise edits end each line they keep with CR LF.
 */
#include "app/paste_text.h"

namespace zeph {

namespace {
// Blank, TAB and the full-width blank of Shift_JIS; double-byte characters
// are stepped over whole.
bool IsBlankLine(std::string_view line) {
  // The scan goes byte by byte; a 0x81 not followed by 0x40 counts as a visible character and
  // makes the line not blank.
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == ' ' || c == '\t') continue;
    if (c == 0x81 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == 0x40) {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

// The caller passes an index that holds a CR or LF; only a CR directly followed by LF makes a
// two-byte end.
size_t LineEndLength(std::string_view text, size_t at) {
  if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return 2;
  return 1;
}
}  // namespace

bool IsMultiLinePaste(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return false;
  // For "a\r\n" the end starts at 1 and covers 2 bytes, reaching 3, the size, so false; for "a\nb"
  // it reaches 2, less than 3, so true.
  return end + LineEndLength(text, end) < text.size();
}

std::vector<std::string_view> PasteLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // A lone CR or LF ends one line, so "a\n\nb" gives "a", "" and "b"; an empty text gives no
    // lines at all.
    start = end + LineEndLength(text, end);
  }
  return lines;
}

std::string OneLinePaste(std::string_view text) {
  std::string line;
  const std::vector<std::string_view> pieces = PasteLines(text);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) line += ' ';
    line.append(pieces[i]);
  }
  return line;
}

std::string RemoveBlankLines(std::string_view text) {
  std::string kept;
  for (std::string_view line : PasteLines(text)) {
    if (IsBlankLine(line)) continue;
    kept.append(line);
    kept += "\r\n";
  }
  return kept;
}

std::string AddQuoteMark(std::string_view text, std::string_view mark) {
  std::string quoted;
  for (std::string_view line : PasteLines(text)) {
    quoted.append(mark);
    quoted.append(line);
    quoted += "\r\n";
  }
  return quoted;
}

}  // namespace zeph
