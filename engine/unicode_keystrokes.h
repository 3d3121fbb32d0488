// Types output as synthetic keystrokes that carry the characters themselves, and sends the
// Backspace, Left and Delete keystrokes that erase. A run typed into a window of the application
// ENPS goes between a zero-width non-joiner and a Backspace.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kavolt {

inline constexpr std::uint32_t kInputKeyboard = 1;    // INPUT_KEYBOARD
inline constexpr std::uint32_t kKeyEventKeyUp = 2;    // KEYEVENTF_KEYUP
inline constexpr std::uint32_t kKeyEventUnicode = 4;  // KEYEVENTF_UNICODE
inline constexpr std::uint32_t kCharacterTime = 10;   // the time stamp characters carry

class UnicodeKeystrokes {
 public:
  explicit UnicodeKeystrokes(Platform& platform) : platform_(platform) {}

  // Types the 4-hex-digit groups of str (trailing characters short of a group are dropped),
  // wrapped as ENPS's windows need when wrap_typed_runs. A group that is not hexadecimal throws
  // ConversionError; what was sent stays sent.
  void SendunicodeKey(std::string_view str, bool wrap_typed_runs = false);
  // One key-down (flags 4) or key-up (flags 2) of a virtual key. The key-down carries the Unicode
  // flag, as the program has always sent it; the end-to-end suite erases this way (Backspace,
  // Left, Delete) in real controls under Wine.
  void SendKeyDown(std::uint16_t vk);
  void SendKeyUp(std::uint16_t vk);
  // One character keystroke: a key-down only.
  void SendCharacter(std::uint16_t code_unit);

 private:
  void Send(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags, std::uint32_t time);

  Platform& platform_;
};

}  // namespace kavolt
