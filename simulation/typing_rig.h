// The whole engine path wired as the program wires it, over a platform with a simulated
// keyboard, typing into a simulated editor: key notation in, editor text out. PlatformType is a
// Platform and a SimulatedKeyboard with AddWindow, SetForeground and on_send_input: the lean
// TypingPlatform for tools, the recording FakePlatform for tests.
#pragma once

#include <string>
#include <utility>

#include "engine/engine_path.h"
#include "engine/virtual_keys.h"
#include "engine/window_policy.h"
#include "simulation/key_driver.h"
#include "simulation/simulated_desktop.h"
#include "simulation/simulated_editor.h"
#include "simulation/typing_hosts.h"

namespace kavolt {

template <class PlatformType>
class TypingRigOn {
 public:
  static constexpr WindowHandle kTarget = 0x100;

  // Scroll Lock is on and the target window, of this class and title, has the focus; no
  // keymap is active yet.
  explicit TypingRigOn(std::u16string window_class = u"Edit", std::u16string title = u"")
      : keys(
            platform,
            [this](TObject& sender, const TKeyStates& states, const TKeyNames& names) {
              desktop.UserKey(states.KeyDown);
              path.OnKey(sender, states, names);
              // What the hook does not withhold reaches the application.
              if (!hook.disable) {
                desktop.PassKey(static_cast<std::uint16_t>(states.KeyInfo.vkCode), states.KeyDown,
                                names.KeyChar);
              }
            },
            [this](TObject& sender, TMouseStates states) { path.OnMouse(sender, states); }),
        policy_(&PolicyForWindow(window_class, [&] { return title; })) {
    editor = SimulatedEditor(*policy_);
    platform.AddWindow(kTarget, std::move(window_class), std::move(title));
    desktop.AddWindow(kTarget, editor);
    desktop.BringToFront(kTarget);
    platform.SetToggled(vk::kScroll, true);
    platform.on_send_input = [this](const KeyboardInput& input) { desktop.Apply(input); };
  }
  // The same, with the keymap made active.
  explicit TypingRigOn(KeymapTable keymap, std::u16string window_class = u"Edit",
                       std::u16string title = u"")
      : TypingRigOn(std::move(window_class), std::move(title)) {
    engine.MakeActive(std::move(keymap));
  }
  TypingRigOn(const TypingRigOn&) = delete;
  TypingRigOn& operator=(const TypingRigOn&) = delete;

  // A fresh, empty editor and an empty composition.
  void ResetEditor() {
    editor = SimulatedEditor(*policy_);
    engine.setallnull();
  }

  // The system's watch telling, as the focus comes to the editor, that it holds no text.
  void ReportEditorEmpty() {
    engine.EmptyFieldFocus(platform.GetFocusedControl(platform.GetForegroundWindow()));
  }

  // Types notation into the editor; returns the editor's text.
  std::u16string Type(std::string_view notation) {
    keys.Type(notation);
    return editor.text();
  }

  PlatformType platform;
  SimulatedKeyBlocker hook;
  SimulatedTray tray;
  EnginePath path{platform, hook, tray};
  Transliterator& engine = path.engine;
  UnicodeKeystrokes& keystrokes = path.keystrokes;
  EraseAndRetype& output = path.output;
  SimulatedEditor editor;
  SimulatedDesktop desktop{platform,
                           [this](WindowHandle window) { platform.SetForeground(window); }};
  KeyDriver keys;

 private:
  const WindowPolicy* policy_;
};

}  // namespace kavolt
