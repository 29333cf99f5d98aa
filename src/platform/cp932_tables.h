#pragma once

#include <cstdint>
#include <vector>

// The conversion tables of code page 932, filled once from the system's own
// converter, so both platforms convert exactly alike.
namespace zeph::cp932 {

inline constexpr char32_t kNone = 0xFFFFFFFF;
inline constexpr uint16_t kNoCode = 0;

// Forward: index (lead << 8) | trail for double-byte characters, the byte
// itself for single bytes. Reverse: the code page 932 code of each BMP
// character (0 = none; NUL is special).
struct TTables {
  std::vector<char32_t> to_unicode = std::vector<char32_t>(0x10000, kNone);
  std::vector<uint16_t> from_unicode = std::vector<uint16_t>(0x10000, kNoCode);
  bool loaded = false;  // the system knew code page 932 both ways
};

// Where code page 932 has duplicates (NEC and IBM extensions) the reverse
// table holds the canonical code, and the look-alikes that Mac and Linux
// text carries (U+301C, U+2212, U+2016, U+2014, U+00A2, U+00A3, U+00AC)
// fold to their code page 932 characters. False when the system has no
// code page 932.
bool FillTables(TTables& tables);

}  // namespace zeph::cp932
