/*
 * Keeps the held and toggle bits of each key, with the generic Shift, Ctrl and Alt following their
 * left and right keys.
 */
#include "simulation/keyboard.h"

#include "engine/virtual_keys.h"

namespace kavolt {
namespace {

// The generic key that a left- or right-hand modifier also moves; 0 for none.
std::uint16_t GenericOf(std::uint16_t key) {
  switch (key) {
    case vk::kLShift:
    case vk::kRShift:
      return vk::kShift;
    case vk::kLControl:
    case vk::kRControl:
      return vk::kControl;
    case vk::kLMenu:
    case vk::kRMenu:
      return vk::kMenu;
    default:
      return 0;
  }
}

}  // namespace

void SimulatedKeyboard::PressKey(std::uint16_t key) {
  for (std::uint16_t k : {key, GenericOf(key)}) {
    if (k == 0) continue;
    // Caps Lock from 0 goes to 0x81 on a press, 0x01 on release, 0x80 on the next press and back
    // to 0.
    keys_[k] = static_cast<std::uint8_t>((keys_[k] ^ 0x01) | 0x80);
  }
}

void SimulatedKeyboard::ReleaseKey(std::uint16_t key) {
  keys_[key] &= 0x01;
  if (std::uint16_t generic = GenericOf(key)) {
    bool other_held = false;
    // The generic key stays held while either side is down: with both Shifts pressed, releasing
    // the left one leaves kShift held.
    for (std::uint16_t k = vk::kLShift; k <= vk::kRMenu; ++k) {
      if (GenericOf(k) == generic && (keys_[k] & 0x80)) other_held = true;
    }
    if (!other_held) keys_[generic] &= 0x01;
  }
}

void SimulatedKeyboard::SetToggled(std::uint16_t key, bool on) {
  keys_[key] = static_cast<std::uint8_t>((keys_[key] & 0x80) | (on ? 1 : 0));
}

}  // namespace kavolt
