// A global hot key as the user writes it ("Ctrl+Alt+Shift+K") and as Windows registers it
// (modifier flags and a virtual key).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavolt {

struct HotKey {
  // RegisterHotKey's MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN.
  static constexpr unsigned kAlt = 1, kControl = 2, kShift = 4, kWin = 8;
  unsigned modifiers = 0;
  unsigned virtual_key = 0;
  bool operator==(const HotKey&) const = default;
};

// Three modifiers and a letter: no application we know of takes Ctrl+Alt+Shift+K (Windows' own
// shortcuts use the Win key, Ctrl+Alt+Del, Ctrl+Shift+Esc, and Alt+Shift or Ctrl+Shift alone for
// the input language; Office's three-modifier shortcuts are others, such as Ctrl+Alt+Shift+S for
// Word's styles), and no one types it by accident while writing, AltGr being Ctrl+Alt only.
inline constexpr HotKey kDefaultHotKey{HotKey::kControl | HotKey::kAlt | HotKey::kShift, 'K'};

// "Ctrl+Alt+Shift+K": modifiers (Ctrl, Alt, Shift, Win, any order, any letter case) and one key
// (a letter, a digit, F1 to F24, Space, Insert, Pause, ...), joined by "+". None for anything
// else, or for a key with no modifier but Shift: such a key would be taken from everyone's
// typing.
std::optional<HotKey> ParseHotKey(std::string_view text);
// Whether text says there is to be no hot key: nothing, or "None".
inline bool MeansNoHotKey(std::string_view text) { return text.empty() || text == "None"; }
// The text ParseHotKey reads, modifiers in the order Ctrl, Alt, Shift, Win.
std::string HotKeyText(const HotKey& key);

}  // namespace kavolt
