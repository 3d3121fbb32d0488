// The US keyboard: which key types which character, and each key's scan code. Used to build key
// events as a user at a US keyboard would produce them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/virtual_keys.h"

namespace kavolt {

struct UsKey {
  std::uint16_t vk = 0;
  bool shift = false;
};

// The key for each ASCII character, looked up as each character of a text is typed.
extern const std::array<std::optional<UsKey>, 128> kUsKeyForAscii;
std::optional<UsKey> UsKeyForNonAsciiChar(char16_t c);

// The key (and whether Shift is needed) that types c; none for a character no key types.
inline std::optional<UsKey> UsKeyForChar(char16_t c) {
  return c < kUsKeyForAscii.size() ? kUsKeyForAscii[c] : UsKeyForNonAsciiChar(c);
}

// What each key types without Ctrl and Alt, by Shift and Caps Lock (index shift * 2 + caps),
// and each key's scan code: looked up at every simulated key event, so read inline below.
extern const std::array<std::array<char16_t, 4>, 256> kUsPlainCharOf;
extern const std::array<std::uint16_t, 256> kUsScanCodeOf;
char16_t UsCharForKeyWithCtrlOrAlt(std::uint16_t vk, bool shift, bool caps_lock, bool ctrl,
                                   bool alt);

// The character a key types with the given modifiers on a US keyboard; 0 for none.
inline char16_t UsCharForKey(std::uint16_t vk, bool shift, bool caps_lock, bool ctrl, bool alt) {
  if (ctrl || alt || vk >= kUsPlainCharOf.size())
    return UsCharForKeyWithCtrlOrAlt(vk, shift, caps_lock, ctrl, alt);
  return kUsPlainCharOf[vk][(shift ? 2 : 0) + (caps_lock ? 1 : 0)];
}

// The key's scan code (set 1), as MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) gives it; 0 for none.
inline std::uint16_t UsScanCode(std::uint16_t vk) {
  return vk < kUsScanCodeOf.size() ? kUsScanCodeOf[vk] : 0;
}

// True for keys whose low-level events carry the extended-key flag (cursor block, right Ctrl
// and Alt, Insert and Delete).
inline constexpr auto kUsExtendedKeys = [] {
  std::array<bool, 256> extended{};
  for (int key = vk::kPrior; key <= vk::kDown; ++key)
    extended[static_cast<std::size_t>(key)] = true;
  for (const int key : {vk::kInsert, vk::kDelete, vk::kRControl, vk::kRMenu})
    extended[static_cast<std::size_t>(key)] = true;
  return extended;
}();
inline bool UsIsExtendedKey(std::uint16_t vk) { return vk < 256 && kUsExtendedKeys[vk]; }

}  // namespace kavolt
