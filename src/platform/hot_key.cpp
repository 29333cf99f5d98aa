#include "platform/hot_key.h"

namespace zeph {
namespace {

// The X11 keysyms and modifier masks (X11/keysymdef.h, X11/X.h).
constexpr std::uint32_t kKeysymF1 = 0xFFBE;
constexpr std::uint16_t kShiftMask = 1 << 0;
constexpr std::uint16_t kControlMask = 1 << 2;
constexpr std::uint16_t kMod1Mask = 1 << 3;  // Alt

std::optional<std::uint32_t> KeysymOf(int virtual_key) {
  // Letters are grabbed by their lower-case keysym, which the key carries
  // without Shift.
  if (virtual_key >= 'A' && virtual_key <= 'Z') return static_cast<std::uint32_t>(virtual_key - 'A' + 'a');
  if (virtual_key >= '0' && virtual_key <= '9') return static_cast<std::uint32_t>(virtual_key);
  if (virtual_key >= 0x70 && virtual_key <= 0x7B) return kKeysymF1 + static_cast<std::uint32_t>(virtual_key - 0x70);
  return std::nullopt;
}

}  // namespace

std::optional<TX11HotKey> X11HotKeyOf(int virtual_key, int modifier_bits) {
  std::optional<std::uint32_t> keysym = KeysymOf(virtual_key);
  if (!keysym) return std::nullopt;
  TX11HotKey key{*keysym, 0};
  if (modifier_bits & 1) key.modifiers |= kShiftMask;
  if (modifier_bits & 2) key.modifiers |= kControlMask;
  if (modifier_bits & 4) key.modifiers |= kMod1Mask;
  return key;
}

}  // namespace zeph
