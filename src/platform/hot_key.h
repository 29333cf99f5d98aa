#pragma once

#include <cstdint>
#include <optional>

// The global hot key as the settings store it (a virtual-key code of a
// letter, digit or function key, and modifier bits 1 Shift, 2 Ctrl, 4 Alt)
// in the terms of the X window system.
namespace zeph {

struct TX11HotKey {
  std::uint32_t keysym = 0;
  std::uint16_t modifiers = 0;  // ShiftMask, ControlMask, Mod1Mask

  bool operator==(const TX11HotKey&) const = default;
};

// Nothing for a key code the setting does not offer.
std::optional<TX11HotKey> X11HotKeyOf(int virtual_key, int modifier_bits);

}  // namespace zeph
