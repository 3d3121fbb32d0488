/*
 * Wires simulated keys and mouse events to the engine and feeds injected keystrokes back into a
 * simulated editor, so a test can type notation and read the resulting text. A key passes through
 * the engine first and then, unless withheld, to the editor; what is sent through the platform's
 * SendInput reaches the editor directly.
 */
#include "tests/support/typing_rig.h"

#include "engine/virtual_keys.h"

namespace kavolt::testing {

TypingRig::TypingRig(KeymapTable keymap, std::u16string window_class, std::u16string title)
    : TypingRig(std::move(window_class), std::move(title)) {
  engine.MakeActive(std::move(keymap));
}

TypingRig::TypingRig(std::u16string window_class, std::u16string title)
    : keys(
          platform,
          [this](TObject& sender, TKeyStates states, TKeyNames names) {
            // The engine goes first because hook.disable is read after it returns: a change made
            // during this call already decides the fate of this key.
            engine.OnKeyPressed(sender, states, names);
            // What the hook does not withhold reaches the application.
            if (states.KeyDown && !hook.disable) {
              editor.ApplyTypedKey(static_cast<std::uint16_t>(states.KeyInfo.vkCode), names.KeyChar,
                                   states.CtrlDown || states.AltDown);
            }
          },
          [this](TObject& sender, TMouseStates states) { engine.OnMouseEvent(sender, states); }),
      window_kind_(output.WindowKindOf(window_class)),
      enps_(window_class == u"ThunderRT6FormDC" && title == u"ENPS") {
  editor = SimulatedEditor(window_kind_, enps_);
  // Both strings are moved from here, so window_kind_ and enps_ must already have been worked out
  // from them in the initializer list.
  platform.AddWindow(kTarget, std::move(window_class), std::move(title));
  platform.SetForeground(kTarget);
  platform.SetToggled(vk::kScroll, true);
  // The lambda holds the rig rather than the editor, so it still reaches the right one after
  // ResetEditor assigns a new editor.
  platform.on_send_input = [this](const KeyboardInput& input) { editor.Apply(input); };
}

void TypingRig::ResetEditor() {
  editor = SimulatedEditor(window_kind_, enps_);
  engine.setallnull();
}

std::u16string TypingRig::Type(std::string_view notation) {
  keys.Type(notation);
  // This is the editor's whole text, not just what this call added.
  return editor.text();
}

}  // namespace kavolt::testing
