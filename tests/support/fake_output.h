// The real output path (keystrokes, erase and retype) over a fake platform, given the target as
// the key handler finds it when the window becomes the target.
#pragma once

#include "engine/erase_retype.h"
#include "engine/typing_targets.h"
#include "engine/unicode_keystrokes.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {

struct OutputRig {
  explicit OutputRig(WindowHandle target = 0x100) : target_window(target) {}

  // Registers the target window with a class and title and makes it the foreground window.
  void Window(std::u16string class_name, std::u16string title = u"") {
    platform.AddWindow(target_window, std::move(class_name), std::move(title));
    platform.SetForeground(target_window);
  }
  // The target window, its policy by table and the wrap "Pause ENPS Mode" leaves.
  EditTarget Target() {
    EditTarget target;
    target.window = target_window;
    if (target_window != 0) target.policy = &PolicyOfWindow(platform, table, target_window);
    target.wraps_typed_runs = target.policy->wraps_typed_runs && !pause_enps;
    return target;
  }
  void backNfront(const std::string& la, const std::string& te) {
    output.backNfront(la, te, Target());
  }
  void SendunicodeKey(std::string_view str) {
    keystrokes.SendunicodeKey(str, Target().wraps_typed_runs);
  }

  FakePlatform platform;
  WindowHandle target_window;
  const WindowPolicyTable* table = nullptr;  // none: the shipped rows
  bool pause_enps = false;
  UnicodeKeystrokes keystrokes{platform};
  EraseAndRetype output{keystrokes};
};

}  // namespace kavolt::testing
