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

// Virtual keys that end the composition when they arrive (down or up) as a non-printable key
// without Alt.
inline constexpr auto kBreakKeys = std::to_array<CodeRange>({
    {8, 9},      // Backspace, Tab
    {19, 19},    // Pause
    {27, 27},    // Escape
    {33, 40},    // Page Up, Page Down, End, Home, Left, Up, Right, Down
    {44, 44},    // Print Screen
    {46, 46},    // Delete
    {112, 123},  // F1 to F12
    {145, 145},  // Scroll Lock
    {166, 167},  // Browser Back, Browser Forward
    {255, 255},  // what some keyboards send for keys Windows has no code for
});

// Mouse messages that end the composition: button presses and double clicks in the client and
// non-client area, and the wheel.
inline constexpr auto kBreakMouseEvents = std::to_array<std::int32_t>({
    0x0201, 0x00A1,  // left button down
    0x0204, 0x00A4,  // right button down
    0x0207, 0x00A7,  // middle button down
    0x0203, 0x00A3,  // left double click
    0x0206, 0x00A6,  // right double click
    0x0209,          // middle double click (client area only)
    0x020A,          // wheel
});

constexpr bool IsBreakKey(int virtual_key) {
  for (const CodeRange& range : kBreakKeys) {
    if (virtual_key >= range.first && virtual_key <= range.last) return true;
  }
  return false;
}

constexpr bool IsBreakMouseEvent(std::int32_t button_info) {
  for (std::int32_t code : kBreakMouseEvents) {
    if (code == button_info) return true;
  }
  return false;
}

}  // namespace kavolt
