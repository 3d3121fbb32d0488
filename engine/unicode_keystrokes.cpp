/*
 * Turns hexadecimal text into keyboard input, one synthetic event per UTF-16 code unit. Characters
 * and virtual keys alike pass through Send, which marks them with kOwnKeystroke. Before a run,
 * SendunicodeKey reads the tray setting and asks the policy table about the target window, and the
 * answer decides whether the run is wrapped.
 */
#include "engine/unicode_keystrokes.h"

#include "engine/hex.h"
#include "engine/hook_records.h"
#include "engine/virtual_keys.h"
#include "engine/window_policy.h"

namespace kavolt {

UnicodeKeystrokes::UnicodeKeystrokes(Platform& platform, const TrayIndicators& tray,
                                     const WindowHandle& target_window)
    : platform_(platform), tray_(tray), target_window_(target_window) {}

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

void UnicodeKeystrokes::SendCharacter(std::uint16_t code_unit) {
  Send(0, code_unit, kKeyEventUnicode, kCharacterTime);
}

std::u16string UnicodeKeystrokes::GetWindowTitleText(WindowHandle wnd) {
  return platform_.GetWindowTextW(wnd, kWindowTextCapacity);
}

std::u16string UnicodeKeystrokes::GetWindowClassText(WindowHandle wnd) {
  return platform_.GetClassNameW(wnd, kWindowTextCapacity);
}

std::u16string UnicodeKeystrokes::GetWindowExecutable(WindowHandle wnd) {
  return platform_.GetWindowExecutableName(wnd);
}

bool UnicodeKeystrokes::IsEnpsWindow(WindowHandle wnd) {
  // The title is asked only of a window of a class whose row names one.
  const WindowPolicyTable shipped;
  // Until a table is set, the empty local one has no user rows, so the lookup falls through to the
  // shipped rows.
  return (table_ ? *table_ : shipped)
      .For(
          GetWindowClassText(wnd), [&] { return GetWindowTitleText(wnd); },
          [&] { return GetWindowExecutable(wnd); })
      .wraps_typed_runs;
}

void UnicodeKeystrokes::SendunicodeKey(std::string_view str) {
  EnpsMode = !tray_.PauseEnpsChecked();
  // Decided once per run, so both ends of the wrap follow the same answer even if target_window_
  // changes meanwhile; while paused, the window is not queried.
  const bool enps = EnpsMode && IsEnpsWindow(target_window_);
  if (enps) SendCharacter(0x200C);
  // "09150941" sends 0x0915 from 0 and 0x0941 from 4, then stops at 8 because 12 exceeds the size.
  for (std::size_t at = 0; at + 4 <= str.size(); at += 4) {
    SendCharacter(static_cast<std::uint16_t>(HexToInt(str.substr(at, 4))));
  }
  if (enps) {
    SendKeyDown(vk::kBack);
    SendKeyUp(vk::kBack);
  }
}

}  // namespace kavolt
