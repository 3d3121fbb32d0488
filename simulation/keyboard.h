// The key state a simulated user's keys change, as Windows keeps it: a byte per virtual key,
// bit 7 held, bit 0 toggled.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kavolt {

class SimulatedKeyboard {
 public:
  // A key goes down: its held bit is set and its toggle bit flips, as Windows does. The
  // left/right Shift, Ctrl and Alt keys move their generic key too.
  void PressKey(std::uint16_t vk);
  void ReleaseKey(std::uint16_t vk);
  void SetToggled(std::uint16_t vk, bool on);
  void SetKeyStateByte(std::uint16_t vk, std::uint8_t value) { keys_[vk] = value; }
  std::uint8_t KeyStateByte(std::uint16_t vk) const { return keys_[vk]; }
  const KeyboardState& KeyStates() const { return keys_; }
  // GetKeyState's answer: held reads as 0xFF80 (negative), the toggle is the low bit.
  std::int16_t KeyStateWord(int vk) const {
    const std::uint8_t state = keys_[static_cast<std::size_t>(vk) & 0xFF];
    return static_cast<std::int16_t>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
  }

 private:
  KeyboardState keys_{};
};

}  // namespace kavolt
