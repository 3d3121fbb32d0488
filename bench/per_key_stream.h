// A fixed stream of keys (real Hindi text in ITRANS) and the engine wired to type it, for the
// benchmarks and for counting instructions under callgrind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/erase_retype.h"
#include "engine/hook_records.h"
#include "engine/transliterator.h"
#include "engine/unicode_keystrokes.h"
#include "tests/support/counting_platform.h"
#include "tests/support/fake_hosts.h"

namespace kavolt::bench {

struct KeyEvent {
  TKeyStates states;
  TKeyNames names;
  bool shift;
};

// Key-down and key-up events for each character of text, as the keyboard hook delivers them.
std::vector<KeyEvent> EventsFor(const std::string& text);
// The ITRANS of the first count words of a word list, separated by spaces.
std::string WordListText(const std::filesystem::path& list, int count);

struct EngineUnderTest {
  testing::CountingPlatform platform;
  testing::FakeKeyBlocker hook;
  testing::FakeTray tray;
  Transliterator engine{platform, hook, tray, output};
  UnicodeKeystrokes keystrokes{platform, tray, engine.TargetWindow};
  EraseAndRetype output{keystrokes};

  void Type(const std::vector<KeyEvent>& events) {
    TObject sender;
    for (const KeyEvent& event : events) {
      platform.shift = event.shift;
      engine.OnKeyPressed(sender, event.states, event.names);
    }
  }
};

}  // namespace kavolt::bench
