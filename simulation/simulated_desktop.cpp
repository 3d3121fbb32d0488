/*
 * Routes injected keystrokes and the keys let through to the editor of the front window, turning
 * some chords into window switches, undo or paste first. The front editor is looked up once, in
 * BringToFront, so a window has to be added before it is brought forward. Editors are held by
 * pointer and must outlive their use here.
 */
#include "simulation/simulated_desktop.h"

#include "engine/break_events.h"
#include "engine/virtual_keys.h"

namespace kavolt {

void SimulatedDesktop::AddWindow(WindowHandle window, SimulatedEditor& editor) {
  windows_[window] = &editor;
}

void SimulatedDesktop::BringToFront(WindowHandle window) {
  front_ = window;
  const auto found = windows_.find(window);
  // A window without an editor still comes to the front; keystrokes are then dropped.
  front_editor_ = found == windows_.end() ? nullptr : found->second;
  bring_to_front_(window);
}

std::vector<std::uint16_t> SimulatedDesktop::KeysDown() const {
  std::vector<std::uint16_t> keys;
  for (std::uint16_t key = 0; key < keys_down_.size(); ++key) {
    if (keys_down_[key]) keys.push_back(key);
  }
  return keys;
}

void SimulatedDesktop::Apply(const KeyboardInput& input) {
  if (SimulatedEditor* editor = EditorInFront()) editor->Apply(input);
}

void SimulatedDesktop::PassKeyDown(std::uint16_t vk, char16_t translated) {
  // A modifier alone does nothing; Shift goes down before most capitals.
  if (IsChordModifier(vk) || vk == vk::kShift || vk == vk::kLShift || vk == vk::kRShift) return;
  const auto held = [this](int key) { return (keyboard_.KeyStateByte(key) & 0x80) != 0; };
  const bool shift = held(vk::kShift), ctrl = held(vk::kControl), alt = held(vk::kMenu);
  const bool win = held(vk::kLWin) || held(vk::kRWin);
  // Tested first, so Win wins over any other modifier held. Once opened, the shell window stays in
  // the Alt+Tab order.
  if (win) {
    // Win+R, Win+E, Win+D...: the shell opens or shows a window of its own in front.
    windows_[kShellWindow] = &shell_editor;
    BringToFront(kShellWindow);
    return;
  }
  if (alt && vk == vk::kTab) {
    // The next higher handle, wrapping to the lowest: with 0x100 and 0xE00, Alt+Tab from 0xE00
    // returns to 0x100.
    auto next = windows_.upper_bound(front_);
    if (next == windows_.end()) next = windows_.begin();
    if (next != windows_.end()) BringToFront(next->first);
    return;
  }
  SimulatedEditor* editor = EditorInFront();
  if (!editor) return;
  if (ctrl && !alt && vk == 'Z') {
    editor->Undo();
  } else if ((ctrl && !alt && vk == 'V') || (shift && !ctrl && !alt && vk == vk::kInsert)) {
    editor->Paste(clipboard);
  } else {
    editor->ApplyTypedKey(vk, translated, ctrl || alt);
  }
}

}  // namespace kavolt
