/*
 * Fills the Shift_JIS (CP932) conversion tables by asking glibc iconv about each code. Every
 * single byte and every valid lead-and-trail pair is converted to UTF-32LE, and every BMP code
 * point except 0 and the surrogates is converted back. An entry is written only when iconv
 * converts the code to exactly one result. FillTables runs both fills and fails if either
 * converter cannot be opened.
 */
#include <iconv.h>

#include <cstdint>

#include "platform/cp932_tables.h"
#include "platform/sjis.h"

// The tables from glibc iconv's "CP932".
namespace zeph::cp932 {
namespace {

bool Convert(iconv_t cd, const char* in, size_t in_size, char* out, size_t* out_size) {
  // Resets the converter's shift state, so nothing carries over from the previous code.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* ip = const_cast<char*>(in);
  char* op = out;
  size_t il = in_size, ol = *out_size;
  // `il != 0` means iconv stopped before the end of the input.
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
  *out_size = *out_size - ol;
  return true;
}

char32_t ReadUtf32(const char* p) {
  auto b = reinterpret_cast<const unsigned char*>(p);
  // The bytes are read in little-endian order, matching UTF-32LE.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<char32_t>(b[3]) << 24);
}

bool FillToUnicode(TTables& t) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char out[8];
  for (int b = 0; b < 0x100; ++b) {
    char in[1] = {static_cast<char>(b)};
    size_t n = sizeof out;
    // Lead bytes are skipped here because alone they only start two-byte characters. n == 4 means
    // exactly one code point came out.
    if (!IsSjisLead(b) && Convert(cd, in, 1, out, &n) && n == 4) t.to_unicode[b] = ReadUtf32(out);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsSjisLead(lead)) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsSjisTrail(trail)) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      size_t n = sizeof out;
      if (Convert(cd, in, 2, out, &n) && n == 4) t.to_unicode[(lead << 8) | trail] = ReadUtf32(out);
    }
  }
  iconv_close(cd);
  return true;
}

// iconv picks the canonical codes and folds the look-alikes itself.
bool FillFromUnicode(TTables& t) {
  iconv_t cd = iconv_open("CP932", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char out[8];
  for (char32_t c = 1; c < 0x10000; ++c) {
    // Surrogates are not characters, so they are not asked about.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // Since c < 0x10000, the two high bytes are always zero.
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), 0, 0};
    size_t n = sizeof out;
    if (!Convert(cd, in, 4, out, &n)) continue;
    auto b = reinterpret_cast<const unsigned char*>(out);
    // A two-byte result is stored with the lead byte in the high half.
    if (n == 1) t.from_unicode[c] = b[0];
    else if (n == 2) t.from_unicode[c] = static_cast<uint16_t>((b[0] << 8) | b[1]);
  }
  iconv_close(cd);
  return true;
}

}  // namespace

bool FillTables(TTables& tables) {
  bool to = FillToUnicode(tables);
  // Both fills run even when the first one fails.
  bool from = FillFromUnicode(tables);
  return to && from;
}

}  // namespace zeph::cp932
