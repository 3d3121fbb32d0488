// The windows a user types in, each with its own editor, and what Windows and the applications
// do with the shortcuts people use between two letters: Ctrl+Z undoes, Ctrl+V and Shift+Insert
// paste, Alt+Tab brings the next window to the front, a Win chord opens a window of the shell's
// (Win+R's Run box, Win+E's Explorer) in front. Injected keystrokes and the keys the hook lets
// through go to the editor in front. It also keeps which keys are down as the applications saw
// them: a press that reached them and a release that did not leaves a key held for Windows.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "simulation/keyboard.h"
#include "simulation/simulated_editor.h"

namespace kavolt {

class SimulatedDesktop {
 public:
  // keyboard: whose modifiers are held as a key arrives; bring_to_front: what the system does
  // when a window comes to the front (the platform's foreground changes).
  SimulatedDesktop(const SimulatedKeyboard& keyboard,
                   std::function<void(WindowHandle)> bring_to_front)
      : keyboard_(keyboard), bring_to_front_(std::move(bring_to_front)) {}

  // The editor stays the caller's; windows come to the front with Alt+Tab in this order.
  void AddWindow(WindowHandle window, SimulatedEditor& editor);
  void BringToFront(WindowHandle window);
  WindowHandle InFront() const { return front_; }
  SimulatedEditor* EditorInFront() { return front_editor_; }

  // A keystroke the engine injected.
  void Apply(const KeyboardInput& input);
  // The user pressed (down) or released a key; each press is a change Undo may take back.
  void UserKey(bool down) {
    if (down && front_editor_) front_editor_->MarkUserKey();
  }
  // A key event the hook let through, before the keyboard applies it, and what the key types.
  void PassKey(std::uint16_t vk, bool down, char16_t translated) {
    keys_down_[vk & 0xFF] = down;
    if (down) PassKeyDown(vk, translated);
  }

  // Keys the applications saw go down and not come up, in order of their codes.
  std::vector<std::uint16_t> KeysDown() const;

  std::u16string clipboard = u"hello";
  // The window a Win chord opens, and its editor.
  static constexpr WindowHandle kShellWindow = 0xE00;
  SimulatedEditor shell_editor;

 private:
  void PassKeyDown(std::uint16_t vk, char16_t translated);

  const SimulatedKeyboard& keyboard_;
  std::function<void(WindowHandle)> bring_to_front_;
  std::map<WindowHandle, SimulatedEditor*> windows_;
  WindowHandle front_ = 0;
  SimulatedEditor* front_editor_ = nullptr;  // none for a window without an editor
  std::array<bool, 256> keys_down_{};
};

}  // namespace kavolt
