#include "platform/cp932.h"

#include <cstdint>
#include <vector>

#include "platform/cp932_tables.h"
#include "platform/sjis.h"

namespace zeph::cp932 {
namespace {

const TTables& Tables() {
  static TTables* tables = [] {
    auto* t = new TTables;
    t->loaded = FillTables(*t);
    return t;
  }();
  return *tables;
}

}  // namespace

bool Available() { return Tables().loaded; }

char32_t DecodeChar(std::string_view text, size_t* pos) {
  const TTables& t = Tables();
  size_t length = SjisCharLength(text, *pos);
  auto b = reinterpret_cast<const unsigned char*>(text.data()) + *pos;
  *pos += length;
  if (length == 1 && b[0] == 0) return 0;
  char32_t c = length == 2 ? t.to_unicode[(b[0] << 8) | b[1]] : t.to_unicode[b[0]];
  return c == kNone ? kGeta : c;
}

// The table has a character only at the codes of a lead byte and a trail
// byte, and single bytes lie below any code whose first byte has the high
// bit set: that bit and the table decide each pair.
size_t DoubleByteRunEnd(std::string_view text, size_t pos) {
  const char32_t* to_unicode = Tables().to_unicode.data();
  auto b = reinterpret_cast<const unsigned char*>(text.data());
  for (; pos + 1 < text.size(); pos += 2) {
    if (b[pos] < 0x80 || to_unicode[(b[pos] << 8) | b[pos + 1]] == kNone) break;
  }
  return pos;
}

bool EncodeChar(char32_t c, std::string* out) {
  if (c == 0) {
    out->push_back('\0');
    return true;
  }
  if (c >= 0x10000) return false;
  uint16_t code = Tables().from_unicode[c];
  if (code == kNoCode) return false;
  if (code > 0xFF) out->push_back(static_cast<char>(code >> 8));
  out->push_back(static_cast<char>(code & 0xFF));
  return true;
}

std::string ToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  size_t pos = 0;
  while (pos < sjis.size()) {
    auto b = static_cast<unsigned char>(sjis[pos]);
    if (b < 0x80) {  // ASCII is the same in both
      out.push_back(static_cast<char>(b));
      ++pos;
      continue;
    }
    AppendUtf8(DecodeChar(sjis, &pos), &out);
  }
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++pos;
      continue;
    }
    if (!EncodeChar(NextUtf8(utf8, &pos), &out)) out += "\x81\xAC";  // 〓
  }
  return out;
}

char32_t NextUtf8(std::string_view text, size_t* pos) {
  auto b = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = *pos;
  unsigned char c = b[i++];
  *pos = i;
  if (c < 0x80) return c;
  int extra;
  char32_t value;
  // The first trail byte's range also rules out overlong forms, surrogates
  // and values past U+10FFFF, so a complete sequence is always valid.
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, value = c & 0x0F;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, value = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k, low = 0x80, high = 0xBF) {
    if (i >= text.size() || b[i] < low || b[i] > high) {
      *pos = i;  // the broken beginning counts as one character
      return 0xFFFD;
    }
    value = (value << 6) | (b[i++] & 0x3F);
  }
  *pos = i;
  return value;
}

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace zeph::cp932
