// The stored hot key in X11 terms.
#include "platform/hot_key.h"

#include <gtest/gtest.h>

namespace zeph {
namespace {

TEST(HotKeyTest, StoredCodesAndModifierBitsBecomeKeysymsAndMasks) {
  struct Case {
    int virtual_key, bits;
    std::optional<TX11HotKey> key;
  } cases[] = {
      {76, 6, TX11HotKey{'l', 0x4 | 0x8}},  // the default Ctrl+Alt+L, by the key's own (lower-case) keysym
      {65, 1, TX11HotKey{'a', 0x1}},
      {'7', 0, TX11HotKey{'7', 0}},
      {112, 7, TX11HotKey{0xFFBE, 0x1 | 0x4 | 0x8}},  // F1
      {123, 2, TX11HotKey{0xFFC9, 0x4}},             // F12
      {0x20, 2, std::nullopt},
      {124, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(X11HotKeyOf(c.virtual_key, c.bits), c.key) << c.virtual_key;
}

}  // namespace
}  // namespace zeph
