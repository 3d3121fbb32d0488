// A readable notation for what a user does at a US keyboard and mouse, used by tests, tools and
// diagnostics alike. Characters stand for the key that types them (with Shift where needed);
// other keys and mouse actions go in braces: {Enter} {Tab} {BKSP} {Left} {Del} {Esc} {F5}
// {ScrollLock} {Pause} {Win} {Click} {Wheel} {MouseBack} {MouseForward}; modifiers join with
// "+": {Alt+x} {Ctrl+Shift+Left} {Win+r}; a key pressed or released alone, for the order
// people release chords in: {Ctrl down}{v down}{Ctrl up}{v up}; "{{" is a literal "{". A key
// another program sends (a text expander, a remap, the on-screen keyboard) says so:
// {Injected Left} {Injected x}.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kavolt {

struct KeyAction {
  enum class Kind { Key, Click, Wheel, MouseBack, MouseForward };
  // A key is pressed and released, or only pressed, or only released.
  enum class Press { DownUp, Down, Up };
  Kind kind = Kind::Key;
  std::uint16_t vk = 0;  // for Kind::Key
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool win = false;
  Press press = Press::DownUp;
  bool injected = false;  // sent by another program, not typed

  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

class KeyNotationError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Parses UTF-8 notation; throws KeyNotationError naming the position and what is wrong (an
// unknown key name, an unclosed brace, a character no US key types).
std::vector<KeyAction> ParseKeys(std::string_view notation);

// The notation of one action: its character when it types a printable one without Ctrl or
// Alt, else its braced name.
std::string FormatKey(const KeyAction& action);
std::string FormatKeys(const std::vector<KeyAction>& actions);

// The notation of one keystroke the program injected: {U+0915} for a character, {BKSP down}
// and {BKSP up} for a virtual key; any record that departs from the fields those always carry
// (the program's own mark among them) is written out in full,
// {type=1 vk=8 scan=0x0 flags=2 time=10 extra=0}.
std::string FormatKeystroke(const KeyboardInput& input);
std::string FormatKeystrokes(const std::vector<KeyboardInput>& inputs);

// The braced name of a virtual key without modifiers ("Enter", "F5", "x"), or "VK<n>".
std::string KeyName(std::uint16_t vk);

}  // namespace kavolt
