/*
 * Turns hex groups and virtual keys into keyboard events; all of them go through Send, which marks
 * each one alike and passes it on singly, in call order.
 */
#include "engine/unicode_keystrokes.h"

#include "engine/hex.h"
#include "engine/hook_records.h"
#include "engine/virtual_keys.h"

namespace kavolt {

void UnicodeKeystrokes::Send(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags,
                             std::uint32_t time) {
  KeyboardInput input;
  input.type = kInputKeyboard;
  input.wVk = vk;
  input.wScan = scan;
  input.dwFlags = flags;
  input.time = time;
  input.dwExtraInfo = kOwnKeystroke;
  platform_.SendInput(input);
}

void UnicodeKeystrokes::SendKeyDown(std::uint16_t vk) { Send(vk, 0, kKeyEventUnicode, 0); }

void UnicodeKeystrokes::SendKeyUp(std::uint16_t vk) { Send(vk, 0, kKeyEventKeyUp, 0); }

// The virtual key stays 0 and the scan field carries the UTF-16 code unit.
void UnicodeKeystrokes::SendCharacter(std::uint16_t code_unit) {
  Send(0, code_unit, kKeyEventUnicode, kCharacterTime);
}

void UnicodeKeystrokes::SendunicodeKey(std::string_view str, bool wrap_typed_runs) {
  if (wrap_typed_runs) SendCharacter(0x200C);
  // Ten digits make two characters: at 8, 12 exceeds 10 and the loop stops.
  for (std::size_t at = 0; at + 4 <= str.size(); at += 4) {
    SendCharacter(ReadGroup(str.data() + at));
  }
  if (wrap_typed_runs) {
    SendKeyDown(vk::kBack);
    SendKeyUp(vk::kBack);
  }
}

}  // namespace kavolt
