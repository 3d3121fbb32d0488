// The US keyboard: which key types which character, and each key's scan code. Used to build key
// events as a user at a US keyboard would produce them.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/virtual_keys.h"

namespace kavolt {

struct UsKey {
  std::uint16_t vk = 0;
  bool shift = false;
};

// The key (and whether Shift is needed) that types c; none for a character no key types.
std::optional<UsKey> UsKeyForChar(char16_t c);

// The character a key types with the given modifiers on a US keyboard; 0 for none.
char16_t UsCharForKey(std::uint16_t vk, bool shift, bool caps_lock, bool ctrl, bool alt);

// The key's scan code (set 1), as MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) gives it; 0 for none.
std::uint16_t UsScanCode(std::uint16_t vk);

// True for keys whose low-level events carry the extended-key flag (cursor block, right Ctrl
// and Alt, Insert and Delete).
inline bool UsIsExtendedKey(std::uint16_t vk) {
  return (vk >= vk::kPrior && vk <= vk::kDown) || vk == vk::kInsert || vk == vk::kDelete ||
         vk == vk::kRControl || vk == vk::kRMenu;
}

}  // namespace kavolt
