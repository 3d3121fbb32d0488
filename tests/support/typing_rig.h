// The whole engine path wired as the program wires it, over the fake platform, typing into a
// simulated editor: key notation in, editor text out.
#pragma once

#include <string>

#include "engine/erase_retype.h"
#include "engine/transliterator.h"
#include "engine/unicode_keystrokes.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/fake_platform.h"
#include "tests/support/key_driver.h"
#include "tests/support/simulated_editor.h"

namespace kavolt::testing {

class TypingRig {
 public:
  static constexpr WindowHandle kTarget = 0x100;

  // Scroll Lock is on and the target window, of this class and title, has the focus; no
  // keymap is active yet.
  explicit TypingRig(std::u16string window_class = u"Edit", std::u16string title = u"");
  // The same, with the keymap made active.
  explicit TypingRig(KeymapTable keymap, std::u16string window_class = u"Edit",
                     std::u16string title = u"");

  // A fresh, empty editor and an empty composition.
  void ResetEditor();

  // Types notation into the editor; returns the editor's text.
  std::u16string Type(std::string_view notation);

  FakePlatform platform;
  FakeKeyBlocker hook;
  FakeTray tray;
  // The output reads the key handler's TargetWindow, so the handler is built first and handed
  // the output it will call once both exist.
  Transliterator engine{platform, hook, tray, output};
  UnicodeKeystrokes keystrokes{platform, tray, engine.TargetWindow};
  EraseAndRetype output{keystrokes};
  SimulatedEditor editor;
  KeyDriver keys;

 private:
  int window_kind_;
  bool enps_;
};

}  // namespace kavolt::testing
