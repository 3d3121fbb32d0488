// The real output path (keystrokes, erase and retype) over a fake platform, with the tray
// indicators it reads, wired as the program wires them.
#pragma once

#include "engine/erase_retype.h"
#include "engine/unicode_keystrokes.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {

struct OutputRig {
  explicit OutputRig(WindowHandle target = 0x100) : target_window(target) {}

  // Registers the target window with a class and title and makes it the foreground window.
  void Window(std::u16string class_name, std::u16string title = u"") {
    platform.AddWindow(target_window, std::move(class_name), std::move(title));
    platform.SetForeground(target_window);
  }

  FakePlatform platform;
  FakeTray tray;
  WindowHandle target_window;
  UnicodeKeystrokes keystrokes{platform, tray, target_window};
  EraseAndRetype output{keystrokes};
};

}  // namespace kavolt::testing
