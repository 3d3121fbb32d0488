// A fixed stream of keys (real Hindi text in ITRANS) and the engine wired to type it, for the
// benchmarks and for counting instructions under callgrind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_path.h"
#include "engine/hook_records.h"
#include "engine/virtual_keys.h"
#include "simulation/typing_hosts.h"
#include "simulation/typing_platform.h"

namespace kavolt::bench {

struct KeyEvent {
  TKeyStates states;
  TKeyNames names;
  bool shift_held;  // what the key state says of Shift when the hook sees the event
};

// The key events a user typing text at a US keyboard makes, as the keyboard hook delivers them:
// a key-down and a key-up for each character, inside a press and release of the left Shift key
// for the characters that need it.
std::vector<KeyEvent> EventsFor(const std::string& text);
// The characters of text that events were made for.
std::size_t TypedCharacters(const std::string& text);
// The ITRANS of the first count words of a word list, separated by spaces.
std::string WordListText(const std::filesystem::path& list, int count);

// The engine over the same lean platform kavolt-type types through, an edit control in front
// and Scroll Lock on; injected keystrokes are only counted.
struct EngineUnderTest {
  EngineUnderTest() {
    platform.AddWindow(0x100, u"Edit", u"");
    platform.SetForeground(0x100);
    platform.SetToggled(vk::kScroll, true);
    platform.on_send_input = [this](const KeyboardInput&) { ++sent; };
  }

  TypingPlatform platform;
  SimulatedKeyBlocker hook;
  SimulatedTray tray;
  EnginePath path{platform, hook, tray};
  Transliterator& engine = path.engine;
  std::size_t sent = 0;

  void Type(const std::vector<KeyEvent>& events) {
    TObject sender;
    for (const KeyEvent& event : events) {
      platform.SetKeyStateByte(vk::kShift, event.shift_held ? 0x80 : 0);
      path.OnKey(sender, event.states, event.names);
    }
  }
};

}  // namespace kavolt::bench
