#include <windows.h>

#include "platform/cp932_tables.h"
#include "platform/sjis.h"

// The tables from the system's code page 932.
namespace zeph::cp932 {
namespace {

constexpr UINT kCodePage = 932;

char32_t Decode(const char* bytes, int size) {
  wchar_t wide[2];
  int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, size, wide, 2);
  return n == 1 ? static_cast<char32_t>(wide[0]) : kNone;
}

// Single bytes are ASCII and the half-width katakana: Windows also gives
// 0x80, 0xA0 and 0xFD to 0xFF characters of their own, which no Shift_JIS
// text means and the other platform does not know.
bool IsSingleByteCharacter(int b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

bool FillToUnicode(TTables& t) {
  for (int b = 0; b < 0x100; ++b) {
    char in[1] = {static_cast<char>(b)};
    if (IsSingleByteCharacter(b)) t.to_unicode[b] = Decode(in, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsSjisLead(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsSjisTrail(trail)) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      t.to_unicode[(lead << 8) | trail] = Decode(in, 2);
    }
  }
  return t.to_unicode['A'] == U'A';
}

// Without best-fit guesses: a character the code page lacks stays without
// a code instead of becoming a look-alike such as "?".
void FillFromUnicode(TTables& t) {
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    wchar_t in = static_cast<wchar_t>(c);
    char out[4];
    BOOL defaulted = FALSE;
    int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &in, 1, out, sizeof out, nullptr, &defaulted);
    if (defaulted) continue;
    auto b = reinterpret_cast<const unsigned char*>(out);
    if (n == 1 && IsSingleByteCharacter(b[0])) t.from_unicode[c] = b[0];
    else if (n == 2) t.from_unicode[c] = static_cast<uint16_t>((b[0] << 8) | b[1]);
  }
}

// The look-alikes that text from other systems carries, with the codes of
// the characters Windows uses in their place.
void FoldLookAlikes(TTables& t) {
  static constexpr struct {
    char32_t unicode;
    uint16_t code;
  } kFolds[] = {
      {0x301C, 0x8160}, {0x2212, 0x817C}, {0x2016, 0x8161}, {0x2014, 0x815C},
      {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA},
  };
  for (const auto& fold : kFolds) {
    if (t.from_unicode[fold.unicode] == kNoCode) t.from_unicode[fold.unicode] = fold.code;
  }
}

}  // namespace

bool FillTables(TTables& tables) {
  if (!IsValidCodePage(kCodePage) || !FillToUnicode(tables)) return false;
  FillFromUnicode(tables);
  FoldLookAlikes(tables);
  return true;
}

}  // namespace zeph::cp932
