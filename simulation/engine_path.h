// The engine wired as the program wires it: the key handler, the keystrokes it types and the
// erase-and-retype output between them, over a platform, a blocking switch and the tray's marks.
#pragma once

#include "engine/erase_retype.h"
#include "engine/transliterator.h"
#include "engine/unicode_keystrokes.h"

namespace kavolt {

struct EnginePath {
  EnginePath(Platform& platform, KeyBlocker& hook, TrayIndicators& tray)
      : engine(platform, hook, tray, output),
        keystrokes(platform, tray, engine.TargetWindow),
        output(keystrokes) {}
  EnginePath(const EnginePath&) = delete;
  EnginePath& operator=(const EnginePath&) = delete;

  // The output reads the key handler's TargetWindow, so the handler is built first and handed
  // the output it will call once both exist.
  Transliterator engine;
  UnicodeKeystrokes keystrokes;
  EraseAndRetype output;
};

}  // namespace kavolt
