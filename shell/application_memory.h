// Each application's state when the user left it, on or off and the keymap in use, by the
// executable's name in any letter case, to give back when it comes to the front again; and the
// rules of the user's preferences that keep typing off in some windows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "keymaps/preferences_file.h"
#include "platform/platform.h"

namespace kavolt {

class ApplicationMemory {
 public:
  struct State {
    bool on = true;
    std::u16string keymap_file;
    bool operator==(const State&) const = default;
  };
  // application (an executable's name) is in front now; leaving is the state the one in front
  // before is left in. Returns the state to give back: none for the same application, one with
  // no name, or one not seen before (the state as it is goes on there).
  std::optional<State> CameToFront(std::u16string_view application, const State& leaving);

 private:
  std::map<std::u16string, State> states_;  // by name in lower case
  std::u16string in_front_;
};

// Typing stays off in window whatever the light says: its program is on the user's off list,
// or it fills the screen and the user keeps typing off there.
bool KeymapOffByPreferences(Platform& platform, const Preferences& preferences,
                            WindowHandle window);

}  // namespace kavolt
