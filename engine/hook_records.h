// The records that the hook components hand to their event handlers, and the two records that
// cross the boundary to a hook library (their field order and widths are fixed).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/sender.h"
#include "platform/platform.h"

namespace kavolt {

// The layout of the platform's KBDLLHOOKSTRUCT: four 32-bit fields and the extra information,
// which is pointer-sized (20 bytes in all on 32-bit Windows, 24 on 64-bit).
struct TKbDllHookStruct {
  std::uint32_t vkCode = 0;
  std::uint32_t scanCode = 0;
  std::uint32_t flags = 0;  // bit 0 extended key, bit 4 injected
  std::uint32_t time = 0;
  std::uintptr_t dwExtraInfo = 0;
};

// The extra information of every keystroke the program sends as the user's (the text it types,
// its erasures, its flips of the Scroll Lock light): the keyboard hook lets them through
// unreported, while keys other programs inject reach the engine, which lets them end the
// composition.
inline constexpr std::uintptr_t kOwnKeystroke = 0x4B574B53;  // "KWKS"

// The state of one key event.
struct TKeyStates {
  bool KeyDown = false;
  bool ShiftDown = false;
  bool AltDown = false;
  bool CtrlDown = false;
  bool ExtendedKey = false;
  bool MenuKey = false;
  bool KeyRepeated = false;
  std::int32_t RepeatCount = 0;
  bool DeadKey = false;
  bool DoubleKey = false;
  bool InjectedKey = false;
  TKbDllHookStruct KeyInfo;
};

// The texts of one key event.
struct TKeyNames {
  char16_t KeyChar = 0;                    // 0 when the key types no character
  std::array<char16_t, 101> KeyExtName{};  // zero-terminated, at most 100 characters
};

// The mouse hook's filter flags, one byte each, in the order the mouse hook library receives.
struct TMouseHookFilters {
  bool DisableMouse = false;
  bool HidePointer = false;
  bool InvertPointer = false;
  bool WrapPointer = false;
  bool BlockLeftButton = false;
  bool BlockRightButton = false;
  bool BlockMiddleButton = false;
  bool BlockWheel = false;
  bool SwapButtons = false;
};
static_assert(sizeof(bool) == 1 && sizeof(TMouseHookFilters) == 9);

// One mouse event.
struct TMouseStates {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t dx = 0;  // x scaled to 0..65535 across the primary screen, kept to 16 bits
  std::uint16_t dy = 0;
  WindowHandle Window = 0;
  std::uint32_t HitTestCode = 0;
  std::uint32_t ExtraInfo = 0;  // 1 marks the mouse hook's own pointer moves
  std::int32_t ButtonInfo = 0;  // the mouse message identifier
};

// The handler types of the hook components' OnKey and OnMouse events.
using TKeyHookedEvent = std::function<void(TObject& Sender, TKeyStates, TKeyNames)>;
using TMouseHookedEvent = std::function<void(TObject& Sender, TMouseStates)>;

}  // namespace kavolt
