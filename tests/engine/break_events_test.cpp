#include "engine/break_events.h"

#include <gtest/gtest.h>

#include <set>

namespace kavolt {
namespace {

// The keys of a full-size keyboard with browser and media keys, and whether pressing one can
// change the text or what has the focus without the engine typing anything.
struct KeyCase {
  const char* name;
  int vk;
  bool breaks;
};

constexpr KeyCase kKeyboard[] = {
    {"Backspace", 8, true},
    {"Tab", 9, true},
    {"Clear (keypad 5)", 12, true},
    {"Enter", 13, false},  // transliterated: a lone carriage return ends the word by itself
    {"Shift", 16, false},
    {"Pause", 19, true},
    {"Caps Lock", 20, false},
    {"Kana/Hangul", 21, true},
    {"Kanji", 25, true},
    {"Escape", 27, true},
    {"Convert", 28, true},
    {"Space", 32, false},
    {"Page Up", 33, true},
    {"Page Down", 34, true},
    {"End", 35, true},
    {"Home", 36, true},
    {"Left", 37, true},
    {"Up", 38, true},
    {"Right", 39, true},
    {"Down", 40, true},
    {"Print Screen", 44, true},
    {"Insert", 45, true},
    {"Delete", 46, true},
    {"0", '0', false},
    {"A", 'A', false},
    {"Z", 'Z', false},
    {"Apps (context menu)", 93, true},
    {"Sleep", 95, true},
    {"Numpad 0", 96, false},
    {"Numpad +", 107, false},
    {"F1", 112, true},
    {"F12", 123, true},
    {"F13", 124, true},
    {"F24", 135, true},
    {"Num Lock", 144, false},
    {"Scroll Lock", 145, true},
    {"Browser Back", 166, true},
    {"Browser Forward", 167, true},
    {"Browser Refresh", 168, true},
    {"Browser Home", 172, true},
    {"Volume Mute", 173, true},
    {"Volume Up", 175, true},
    {"Next Track", 176, true},
    {"Play/Pause", 179, true},
    {"Launch Mail", 180, true},
    {"Launch App2", 183, true},
    {"; :", 186, false},
    {", <", 188, false},
    {"/ ?", 191, false},
    {"` ~", 192, false},
    {"' \"", 222, false},
    {"OEM 102 (< > on ISO)", 226, false},
    {"(code 255)", 255, true},
};

TEST(BreakKeys, AreTheKeysThatMoveTheCaretEditOrTakeTheFocus) {
  for (const KeyCase& key : kKeyboard) {
    EXPECT_EQ(IsBreakKey(key.vk), key.breaks) << key.name;
  }
}

TEST(BreakKeys, ChordModifiersAreCtrlAltAndWinOnEitherSide) {
  const std::set<int> expected = {17, 18, 91, 92, 162, 163, 164, 165};
  for (int key = 0; key <= 300; ++key) {
    EXPECT_EQ(IsChordModifier(key), expected.count(key) == 1) << "virtual key " << key;
  }
}

TEST(BreakMouseEvents, AreButtonPressesDoubleClicksAndTheWheel) {
  const std::set<int> expected = {0x0201, 0x00A1, 0x0204, 0x00A4, 0x0207, 0x00A7, 0x0203, 0x00A3,
                                  0x0206, 0x00A6, 0x0209, 0x020A, 0x020B, 0x00AB, 0x020D, 0x00AD};
  // Moves, releases, the non-client middle double click and horizontal wheel do not break.
  for (int message = 0; message <= 0x020E; ++message) {
    EXPECT_EQ(IsBreakMouseEvent(message), expected.count(message) == 1) << std::hex << message;
  }
}

}  // namespace
}  // namespace kavolt
