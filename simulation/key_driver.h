// Plays key notation into key and mouse handlers as the low-level hooks would deliver it from a
// US keyboard: modifier keys pressed around a key, a key-down then a key-up event, each
// decoded from the fake platform's key state at that moment.
#pragma once

#include <string_view>

#include "engine/hook_records.h"
#include "simulation/key_notation.h"
#include "simulation/keyboard.h"

namespace kavolt {

class KeyDriver {
 public:
  // What receives each key event; the hook components' handlers (TKeyHookedEvent) fit too. The
  // event is lent, not copied: the driver types every key of a text through it.
  using KeyHandler = std::function<void(TObject&, const TKeyStates&, const TKeyNames&)>;

  KeyDriver(SimulatedKeyboard& keyboard, KeyHandler on_key, TMouseHookedEvent on_mouse = {});

  // When set, each key event goes out as the raw record a low-level keyboard hook receives
  // (whether it goes down, and the record), for the real hook component to decode, in place of
  // the decoded event for on_key.
  std::function<void(bool down, const TKbDllHookStruct& record)> on_raw_key;

  // Parses the notation (see simulation/key_notation.h) and performs every action in turn.
  void Type(std::string_view notation);
  void Perform(const KeyAction& action);
  // The user types the key of a printable character, with Shift where it needs it: the
  // common case of text, with no other modifier to look at.
  void TypeCharacterKey(std::uint16_t vk, bool shift);
  void KeyDown(std::uint16_t vk) { Deliver(vk, true); }
  void KeyUp(std::uint16_t vk) { Deliver(vk, false); }
  void Mouse(std::int32_t message);

  // The record a low-level hook receives for the key now, and the event the hook component
  // would build from it, before the system applies the key to the key state.
  TKbDllHookStruct RecordFor(std::uint16_t vk, bool down) const;
  TKeyStates StatesFor(std::uint16_t vk, bool down);
  const TKeyNames& NamesFor(std::uint16_t vk);

 private:
  void Deliver(std::uint16_t vk, bool down);
  void PerformAction(const KeyAction& action);
  // The action being performed was sent by another program: its records say injected.
  bool injecting_ = false;

  SimulatedKeyboard& keyboard_;
  KeyHandler on_key_;
  TKeyNames names_;  // only KeyChar changes from key to key
  TMouseHookedEvent on_mouse_;
  std::int32_t repeat_counter_ = 0;
  TObject sender_;
};

}  // namespace kavolt
