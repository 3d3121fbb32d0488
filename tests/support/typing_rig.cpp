#include "tests/support/typing_rig.h"

#include "engine/virtual_keys.h"

namespace kavolt::testing {

TypingRig::TypingRig(KeymapTable keymap, std::u16string window_class, std::u16string title)
    : editor(output.WindowKindOf(window_class),
             window_class == u"ThunderRT6FormDC" && title == u"ENPS"),
      keys(
          platform,
          [this](TObject& sender, TKeyStates states, TKeyNames names) {
            engine.OnKeyPressed(sender, states, names);
          },
          [this](TObject& sender, TMouseStates states) { engine.OnMouseEvent(sender, states); }) {
  engine.MakeActive(std::move(keymap));
  platform.AddWindow(kTarget, std::move(window_class), std::move(title));
  platform.SetForeground(kTarget);
  platform.SetToggled(vk::kScroll, true);
  platform.on_send_input = [this](const KeyboardInput& input) { editor.Apply(input); };
}

std::u16string TypingRig::Type(std::string_view notation) {
  keys.Type(notation);
  return editor.text();
}

}  // namespace kavolt::testing
