// The engine path from the raw record a low-level keyboard hook receives: the key driver's
// records go through the fake Bus.dll to the real keyboard hook component, which decodes them
// for the engine; whether the library withholds each key is what the engine last told it.
// Text out of a simulated editor, as with the typing rig; a second application's window stands
// beside it on a simulated desktop, which plays the shortcuts people use between two letters.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_path.h"
#include "hooks/key_hook_component.h"
#include "simulation/key_driver.h"
#include "simulation/simulated_desktop.h"
#include "simulation/simulated_editor.h"
#include "simulation/typing_hosts.h"
#include "tests/support/fake_hook_libraries.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {

class HookedTypingRig {
 public:
  static constexpr WindowHandle kTarget = 0x100;
  static constexpr WindowHandle kOtherWindow = 0x180;  // an edit window of another program

  explicit HookedTypingRig(KeymapTable keymap, std::u16string window_class = u"Edit",
                           std::u16string title = u"");
  HookedTypingRig(const HookedTypingRig&) = delete;
  HookedTypingRig& operator=(const HookedTypingRig&) = delete;

  std::u16string Type(std::string_view notation) {
    keys.Type(notation);
    return editor.text();
  }

  FakePlatform platform;
  FakeBus bus;
  FakeErrorReporter errors;
  SimulatedTray tray;
  TCPKeyHook key_hook{platform, errors, "/program/Bus.dll"};
  // The hook component is the engine's blocking switch, as in the program.
  EnginePath path{platform, key_hook, tray};
  Transliterator& engine = path.engine;
  EraseAndRetype& output = path.output;
  SimulatedEditor editor;        // the target window's
  SimulatedEditor other_editor;  // the other window's
  SimulatedDesktop desktop{platform,
                           [this](WindowHandle window) { platform.SetForeground(window); }};
  KeyDriver keys;
};

}  // namespace kavolt::testing
