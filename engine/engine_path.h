// The engine wired as the program wires it: the key handler, the keystrokes it types and the
// erase-and-retype output, and what applies each key's result to a blocking switch, the tray's
// marks and the output. The main form owns one; the typing simulation, kavolt-type, the tests
// and the benchmarks type through the same, adding only what stands in for Windows.
#pragma once

#include "engine/erase_retype.h"
#include "engine/key_result.h"
#include "engine/transliterator.h"
#include "engine/unicode_keystrokes.h"

namespace kavolt {

struct EnginePath {
  EnginePath(Platform& platform, KeyBlocker& hook, TrayIndicators& tray)
      : engine(platform), keystrokes(platform), output(keystrokes), applier(hook, tray, output) {}
  EnginePath(const EnginePath&) = delete;
  EnginePath& operator=(const EnginePath&) = delete;

  // The hook component's OnKey: the key handled and its result applied. The result tells the
  // caller what is left to it (a learned word to save).
  const KeyResult& OnKey(TObject& sender, const TKeyStates& states, const TKeyNames& names) {
    const KeyResult& result = engine.OnKeyPressed(sender, states, names);
    applier.Apply(result);
    return result;
  }
  // The mouse hook component's OnMouse: a click may end the word, and with it its candidates.
  void OnMouse(TObject& sender, TMouseStates states) {
    engine.OnMouseEvent(sender, states);
    applier.ShowCandidates(engine.Candidates());
  }

  Transliterator engine;
  UnicodeKeystrokes keystrokes;
  EraseAndRetype output;
  KeyResultApplier applier;
};

}  // namespace kavolt
