/*
 * Plays each action as single events through Deliver, which hands the event to a handler and only
 * then changes the keyboard state. Records, states and characters are read from that state at
 * delivery, so the order of key-downs decides which modifiers the handler sees. Nothing comes back
 * from the handler: the key state changes whether or not it withheld the key. Mouse messages have
 * their own handler and leave the key state alone.
 */
#include "simulation/key_driver.h"

#include "engine/virtual_keys.h"
#include "simulation/us_layout.h"

namespace kavolt {

KeyDriver::KeyDriver(SimulatedKeyboard& keyboard, KeyHandler on_key, TMouseHookedEvent on_mouse)
    : keyboard_(keyboard), on_key_(std::move(on_key)), on_mouse_(std::move(on_mouse)) {}

void KeyDriver::Type(std::string_view notation) {
  for (const KeyAction& action : ParseKeys(notation))
    Perform(action);
}

void KeyDriver::Perform(const KeyAction& action) {
  // RecordFor and StatesFor read this flag, so it is set before any event is built and cleared
  // afterwards; otherwise keys typed later would count as injected.
  injecting_ = action.injected;
  PerformAction(action);
  injecting_ = false;
}

void KeyDriver::PerformAction(const KeyAction& action) {
  switch (action.kind) {
    case KeyAction::Kind::Click:
      Mouse(0x0201);
      Mouse(0x0202);
      return;
    case KeyAction::Kind::Wheel:
      Mouse(0x020A);
      return;
    case KeyAction::Kind::MouseBack:
    case KeyAction::Kind::MouseForward:
      Mouse(0x020B);  // the side buttons: which one is in the event's data, not its message
      Mouse(0x020C);
      return;
    case KeyAction::Kind::Key:
      break;
  }
  // A lone press or release ignores the action's modifier flags; a key pressed this way stays held
  // for the actions that follow.
  if (action.press != KeyAction::Press::DownUp) {
    // A low-level hook sees the left-hand modifier keys, not the generic ones.
    std::uint16_t key = action.vk;
    if (key == vk::kShift) key = vk::kLShift;
    if (key == vk::kControl) key = vk::kLControl;
    if (key == vk::kMenu) key = vk::kLMenu;
    Deliver(key, action.press == KeyAction::Press::Down);
    return;
  }
  // A low-level hook sees the left-hand modifier keys, not the generic ones.
  const bool shift = action.shift && !(keyboard_.KeyStateByte(vk::kShift) & 0x80);
  const bool ctrl = action.ctrl && !(keyboard_.KeyStateByte(vk::kControl) & 0x80);
  const bool alt = action.alt && !(keyboard_.KeyStateByte(vk::kMenu) & 0x80);
  const bool win = action.win && !(keyboard_.KeyStateByte(vk::kLWin) & 0x80);
  // Only modifiers not yet held go down, and only those come up below: in {Ctrl down}{Ctrl+x}{Ctrl
  // up}, Ctrl stays held until the last action.
  if (win) KeyDown(vk::kLWin);
  if (ctrl) KeyDown(vk::kLControl);
  if (alt) KeyDown(vk::kLMenu);
  if (shift) KeyDown(vk::kLShift);
  KeyDown(action.vk);
  KeyUp(action.vk);
  if (shift) KeyUp(vk::kLShift);
  if (alt) KeyUp(vk::kLMenu);
  if (ctrl) KeyUp(vk::kLControl);
  if (win) KeyUp(vk::kLWin);
}

void KeyDriver::TypeCharacterKey(std::uint16_t key, bool shift) {
  shift = shift && !(keyboard_.KeyStateByte(vk::kShift) & 0x80);
  if (shift) KeyDown(vk::kLShift);
  KeyDown(key);
  KeyUp(key);
  if (shift) KeyUp(vk::kLShift);
}

void KeyDriver::Mouse(std::int32_t message) {
  TMouseStates states;
  states.ButtonInfo = message;
  if (on_mouse_) on_mouse_(sender_, states);
}

TKbDllHookStruct KeyDriver::RecordFor(std::uint16_t key, bool down) const {
  TKbDllHookStruct record;
  record.vkCode = key;
  record.scanCode = UsScanCode(key);
  record.flags = UsIsExtendedKey(key) ? 1u : 0u;
  // Alt's own press lacks this bit, because the key state changes after delivery, while its
  // release carries it.
  if (keyboard_.KeyStateByte(vk::kMenu) & 0x80) record.flags |= 0x20;  // LLKHF_ALTDOWN
  if (!down) record.flags |= 0x80;                                     // LLKHF_UP
  if (injecting_) record.flags |= 0x10;                                // LLKHF_INJECTED
  return record;
}

TKeyStates KeyDriver::StatesFor(std::uint16_t key, bool down) {
  TKeyStates states;
  states.KeyDown = down;
  states.ShiftDown = keyboard_.KeyStateByte(vk::kShift) & 0x80;
  states.AltDown = keyboard_.KeyStateByte(vk::kMenu) & 0x80;
  states.CtrlDown = keyboard_.KeyStateByte(vk::kControl) & 0x80;
  states.KeyInfo = RecordFor(key, down);
  states.ExtendedKey = states.KeyInfo.flags & 1u;
  states.InjectedKey = injecting_;
  // In the low-level mode every press counts as a repeat; any release resets the counter.
  states.KeyRepeated = down;
  // Call this once per event, since each call moves the counter: for Shift with a letter the
  // counts run 1, 2, 0, 0.
  repeat_counter_ = down ? repeat_counter_ + 1 : 0;
  states.RepeatCount = repeat_counter_;
  return states;
}

const TKeyNames& KeyDriver::NamesFor(std::uint16_t key) {
  // Returns the shared names_, so the next call overwrites KeyChar. Caps Lock counts by its toggle
  // bit, the other modifiers by their held bit.
  names_.KeyChar = UsCharForKey(
      key, keyboard_.KeyStateByte(vk::kShift) & 0x80, keyboard_.KeyStateByte(vk::kCapital) & 0x01,
      keyboard_.KeyStateByte(vk::kControl) & 0x80, keyboard_.KeyStateByte(vk::kMenu) & 0x80);
  return names_;
}

void KeyDriver::Deliver(std::uint16_t key, bool down) {
  // The hook sees the event before the system applies it to the key state.
  if (on_raw_key) {
    on_raw_key(down, RecordFor(key, down));
  } else if (on_key_) {
    on_key_(sender_, StatesFor(key, down), NamesFor(key));
  }
  if (down) {
    keyboard_.PressKey(key);
  } else {
    keyboard_.ReleaseKey(key);
  }
}

}  // namespace kavolt
