// The engine wired as the program wires it: the key handler, the keystrokes it types and the
// erase-and-retype output, and what applies each key's result to a blocking switch, the tray's
// marks and the output.
#pragma once

#include "engine/erase_retype.h"
#include "engine/key_result.h"
#include "engine/transliterator.h"
#include "engine/unicode_keystrokes.h"

namespace kavolt {

struct EnginePath {
  EnginePath(Platform& platform, KeyBlocker& hook, TrayIndicators& tray)
      : engine(platform),
        keystrokes(platform, tray, engine.TargetWindow),
        output(keystrokes),
        applier(hook, tray, output) {}
  EnginePath(const EnginePath&) = delete;
  EnginePath& operator=(const EnginePath&) = delete;

  // The hook component's OnKey: the key handled and its result applied.
  void OnKey(TObject& sender, const TKeyStates& states, const TKeyNames& names) {
    applier.Apply(engine.OnKeyPressed(sender, states, names));
  }

  // The output reads the key handler's TargetWindow, so the handler is built first.
  Transliterator engine;
  UnicodeKeystrokes keystrokes;
  EraseAndRetype output;
  KeyResultApplier applier;
};

}  // namespace kavolt
