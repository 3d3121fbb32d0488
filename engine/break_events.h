// The keys and mouse events that end the composition: the caret may have moved, so what was
// typed before can no longer be erased safely.
#pragma once

#include <array>
#include <cstdint>

namespace kavolt {

struct CodeRange {
  int first;
  int last;
};

// Virtual keys that end the composition when they arrive, down or up: every key the engine
// does not transliterate that moves the caret, edits, switches what has the focus or hands
// the keyboard to an input method.
inline constexpr auto kBreakKeys = std::to_array<CodeRange>({
    {3, 3},      // Ctrl+Break
    {8, 9},      // Backspace, Tab
    {12, 12},    // Clear (keypad 5 without Num Lock)
    {19, 19},    // Pause
    {21, 31},    // the input-method keys (Kana, Hangul, Kanji, Convert, ...), Escape among them
    {33, 47},    // Page Up, Page Down, End, Home, arrows, Select, Print, Execute, Print Screen,
                 // Insert (Shift+Insert pastes), Delete, Help
    {93, 93},    // the context-menu key
    {95, 95},    // Sleep
    {112, 135},  // F1 to F24
    {145, 145},  // Scroll Lock
    {166, 183},  // the browser, volume, media and launch keys
    {255, 255},  // what some keyboards send for keys Windows has no code for
});

// The keys that make a chord a shortcut: Ctrl, Alt and the Win keys, generic, left and right.
// Pressing one ends the composition, as does any key pressed while one is held; a chord is
// never transliterated.
inline constexpr auto kChordModifiers = std::to_array<int>({17, 18, 91, 92, 162, 163, 164, 165});

// Mouse messages that end the composition: button presses and double clicks in the client and
// non-client area (the side buttons go back and forward in a browser), and the wheel.
inline constexpr auto kBreakMouseEvents = std::to_array<std::int32_t>({
    0x0201, 0x00A1,  // left button down
    0x0204, 0x00A4,  // right button down
    0x0207, 0x00A7,  // middle button down
    0x0203, 0x00A3,  // left double click
    0x0206, 0x00A6,  // right double click
    0x0209,          // middle double click (client area only)
    0x020A,          // wheel
    0x020B, 0x00AB,  // a side button (Back, Forward) down
    0x020D, 0x00AD,  // a side button double click
});

// The tables above as one flag per virtual key, made once: every key event asks both.
inline constexpr std::uint8_t kBreakKey = 1;
inline constexpr std::uint8_t kChordModifier = 2;
inline constexpr auto kKeyKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (const CodeRange& range : kBreakKeys) {
    for (int key = range.first; key <= range.last; ++key)
      kinds[static_cast<std::size_t>(key)] |= kBreakKey;
  }
  for (int key : kChordModifiers)
    kinds[static_cast<std::size_t>(key)] |= kChordModifier;
  return kinds;
}();

constexpr bool IsBreakKey(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256 &&
         (kKeyKinds[static_cast<std::size_t>(virtual_key)] & kBreakKey) != 0;
}

constexpr bool IsChordModifier(int virtual_key) {
  return virtual_key >= 0 && virtual_key < 256 &&
         (kKeyKinds[static_cast<std::size_t>(virtual_key)] & kChordModifier) != 0;
}

constexpr bool IsBreakMouseEvent(std::int32_t button_info) {
  for (std::int32_t code : kBreakMouseEvents) {
    if (code == button_info) return true;
  }
  return false;
}

}  // namespace kavolt
