// Keeping the input language of the application being typed into in step with the keymap, and
// the few facts about the system that start-up needs.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kavolt {

inline constexpr WindowHandle kHwndBroadcast = 0xFFFF;
inline constexpr unsigned kWmInputLangChangeRequest = 80;
inline constexpr unsigned kWmInputLangChange = 81;

// The user's first preloaded keyboard layout (through its substitute, if any), or "False".
std::u16string GetDefaultKeyboardLayout(Platform& platform);

// Asks every top-level window to switch to the language of default_layout (8 hex digits).
// Throws ConversionError, before posting anything, for a layout that is not hexadecimal.
void BroadcastInputLanguage(Platform& platform, std::u16string_view default_layout);

// Asks target to switch to the input locale HHHHLLLL. Throws ConversionError, before posting
// anything, when either half is not hexadecimal.
void SwitchInputLanguage(Platform& platform, WindowHandle target, std::u16string_view locale);

}  // namespace kavolt
