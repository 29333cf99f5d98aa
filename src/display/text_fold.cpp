#include "display/text_fold.h"

#include <array>

#include "platform/cp932.h"
#include "platform/sjis.h"

namespace zeph {
namespace {

constexpr std::uint16_t kVoicedMark = 0x814A;      // ゛
constexpr std::uint16_t kSemiVoicedMark = 0x814B;  // ゜

// The full-width forms of the half-width katakana and marks U+FF61 to U+FF9F.
constexpr std::array<char16_t, 63> kHalfWidthKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

// Katakana that take the voiced mark; the voiced kana is the next code.
// ハ to ホ also take the semi-voiced mark (two codes on); ウ and ヽ are
// irregular. Hiragana lie 0x60 below.
constexpr std::array<char16_t, 20> kVoicedBases = {0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7,
                                                   0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6,
                                                   0x30C8, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB};
constexpr std::array<char16_t, 5> kSemiVoicedBases = {0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB};

// The width fold of one character: full-width ASCII and the ideographic
// space become ASCII, half-width katakana full-width. The full-width tilde
// stays: code page 932 gives it to the wave dash, which is no tilde.
char32_t FoldWidth(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5D) return c - 0xFEE0;
  if (c == 0x3000) return 0x20;
  if (c >= 0xFF61 && c <= 0xFF9F) return kHalfWidthKana[c - 0xFF61];
  return c;
}

std::uint16_t CodeOf(char32_t c) {
  std::string bytes;
  if (!cp932::EncodeChar(c, &bytes) || bytes.empty()) return 0;
  auto b = reinterpret_cast<const unsigned char*>(bytes.data());
  return bytes.size() == 2 ? static_cast<std::uint16_t>(b[0] << 8 | b[1]) : b[0];
}

// By Shift_JIS code (a single byte, or lead << 8 | trail): the folded code,
// 0 where the character stays; and for kana, the voiced and semi-voiced
// kana, 0 where there is none.
struct TFoldTables {
  std::vector<std::uint16_t> fold = std::vector<std::uint16_t>(0x10000, 0);
  std::vector<std::uint16_t> voiced = std::vector<std::uint16_t>(0x10000, 0);
  std::vector<std::uint16_t> semi_voiced = std::vector<std::uint16_t>(0x10000, 0);

  void AddFold(std::uint16_t code, std::string_view bytes) {
    size_t pos = 0;
    char32_t c = cp932::DecodeChar(bytes, &pos);
    // A code without a character stays itself: it must not match "〓".
    if (c == cp932::kGeta && code != 0x81AC) return;
    std::uint16_t folded = CodeOf(FoldWidth(c));
    if (folded != 0 && folded != code) fold[code] = folded;
  }

  void AddCombination(std::vector<std::uint16_t>& table, char32_t base, char32_t combined) {
    std::uint16_t from = CodeOf(base);
    std::uint16_t to = CodeOf(combined);
    if (from != 0 && to != 0) table[from] = to;
  }

  TFoldTables() {
    for (int b = 0x80; b <= 0xFF; ++b) {
      if (IsSjisLead(static_cast<unsigned char>(b))) continue;
      const char byte = static_cast<char>(b);
      AddFold(static_cast<std::uint16_t>(b), std::string_view(&byte, 1));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsSjisLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsSjisTrail(static_cast<unsigned char>(trail))) continue;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        AddFold(static_cast<std::uint16_t>(lead << 8 | trail), std::string_view(bytes, 2));
      }
    }
    for (char32_t kana : {char32_t{0}, char32_t{0x60}}) {  // katakana, then hiragana
      for (char16_t base : kVoicedBases) AddCombination(voiced, base - kana, base - kana + 1);
      for (char16_t base : kSemiVoicedBases) AddCombination(semi_voiced, base - kana, base - kana + 2);
      AddCombination(voiced, 0x30FD - kana, 0x30FE - kana);  // ヽ ヾ, ゝ ゞ
    }
    // ウ ヴ, and う ヴ as the code page has no hiragana ゔ. Combined alike
    // in both kana modes, the fold without regard to kana only merges what
    // the other fold keeps apart, which the log index relies on.
    AddCombination(voiced, 0x30A6, 0x30F4);
    AddCombination(voiced, 0x3046, 0x30F4);
  }
};

const TFoldTables& Tables() {
  static const TFoldTables tables;
  return tables;
}

// Hiragana as katakana: ぁ (0x829F) to ん (0x82F1) lie in order beside ァ
// (0x8340) to ン (0x8393), which skip the trail byte 0x7F; ゝ ゞ are ヽ ヾ.
std::uint16_t Katakana(std::uint16_t code) {
  if (code >= 0x829F && code <= 0x82F1) {
    std::uint16_t katakana = static_cast<std::uint16_t>(0x8340 + (code - 0x829F));
    return katakana >= 0x837F ? katakana + 1 : katakana;
  }
  if (code == 0x8154 || code == 0x8155) return code - 2;
  return code;
}

std::uint16_t CodeAt(std::string_view text, size_t pos, size_t length) {
  auto b = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  return length == 2 ? static_cast<std::uint16_t>(b[0] << 8 | b[1]) : b[0];
}

// Kanji of the JIS levels (leads 0x88 to 0x9F and 0xE0 to 0xEA) fold to
// themselves; they are most of a Japanese text and pass without a look-up.
std::uint16_t FoldCode(const TFoldTables& tables, std::uint16_t code) {
  const unsigned lead = code >> 8;
  if ((lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)) return code;
  std::uint16_t folded = tables.fold[code];
  return folded ? folded : code;
}

// Only kana and the iteration marks ゝ ヽ take a voiced or semi-voiced mark.
bool MayTakeMark(std::uint16_t code) {
  return (code >= 0x829F && code <= 0x8396) || (code >= 0x8152 && code <= 0x8155);
}

}  // namespace

// ASCII lowered, or kept when case matters: one look-up a byte.
struct TAsciiTables {
  std::array<char, 256> lower{};
  std::array<char, 256> same{};
  TAsciiTables() {
    for (int b = 0; b < 256; ++b) {
      same[b] = static_cast<char>(b);
      lower[b] = AsciiLower(static_cast<char>(b));
    }
  }
};

// Folded text is at most twice as long as the text: a half-width kana, one
// byte, becomes a full-width one of two. The buffers are sized for that
// once and cut to what was written, so that the loop writes without checks.
void FoldText(std::string_view text, TFoldOptions options, std::string& out, std::vector<std::uint32_t>* origins) {
  static const TAsciiTables ascii;
  const TFoldTables& tables = Tables();
  const char* single = options.match_case ? ascii.same.data() : ascii.lower.data();
  out.resize(text.size() * 2);
  char* dest = out.data();
  std::uint32_t* origin = nullptr;
  if (origins) {
    origins->resize(text.size() * 2 + 1);
    origin = origins->data();
  }
  auto bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t pos = 0; pos < text.size();) {
    if (bytes[pos] < 0x80) {
      *dest++ = single[bytes[pos]];
      if (origin) *origin++ = static_cast<std::uint32_t>(pos);
      ++pos;
      continue;
    }
    size_t length = SjisCharLength(text, pos);
    std::uint16_t code = FoldCode(tables, CodeAt(text, pos, length));
    if (options.kana) code = Katakana(code);
    size_t next = pos + length;
    if (next < text.size() && MayTakeMark(code) && (tables.voiced[code] || tables.semi_voiced[code])) {
      size_t mark_length = SjisCharLength(text, next);
      std::uint16_t mark = FoldCode(tables, CodeAt(text, next, mark_length));
      std::uint16_t combined = mark == kVoicedMark       ? tables.voiced[code]
                               : mark == kSemiVoicedMark ? tables.semi_voiced[code]
                                                         : 0;
      if (combined) {
        code = combined;
        next += mark_length;
      }
    }
    if (code > 0xFF) {
      *dest++ = static_cast<char>(code >> 8);
      *dest++ = static_cast<char>(code & 0xFF);
      if (origin) {
        *origin++ = static_cast<std::uint32_t>(pos);
        *origin++ = static_cast<std::uint32_t>(pos);
      }
    } else {
      *dest++ = single[code];
      if (origin) *origin++ = static_cast<std::uint32_t>(pos);
    }
    pos = next;
  }
  out.resize(static_cast<size_t>(dest - out.data()));
  if (origins) {
    *origin++ = static_cast<std::uint32_t>(text.size());
    origins->resize(static_cast<size_t>(origin - origins->data()));
  }
}

std::string FoldedText(std::string_view text, TFoldOptions options) {
  std::string out;
  FoldText(text, options, out);
  return out;
}

}  // namespace zeph
