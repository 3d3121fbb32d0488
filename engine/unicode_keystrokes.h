// Types output as synthetic keystrokes that carry the characters themselves, and sends the
// Backspace, Left and Delete keystrokes that erase. Windows of the application ENPS get a
// zero-width non-joiner before each typed run and a Backspace after it.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_host.h"
#include "engine/window_policy.h"
#include "platform/platform.h"

namespace kavolt {

inline constexpr std::uint32_t kInputKeyboard = 1;    // INPUT_KEYBOARD
inline constexpr std::uint32_t kKeyEventKeyUp = 2;    // KEYEVENTF_KEYUP
inline constexpr std::uint32_t kKeyEventUnicode = 4;  // KEYEVENTF_UNICODE
inline constexpr std::uint32_t kCharacterTime = 10;   // the time stamp characters carry
inline constexpr int kWindowTextCapacity = 257;       // 256 characters and the terminator

class UnicodeKeystrokes {
 public:
  // target_window is read at every call: it is the key handler's TargetWindow.
  UnicodeKeystrokes(Platform& platform, const TrayIndicators& tray,
                    const WindowHandle& target_window);

  // Types the 4-hex-digit groups of str (trailing characters short of a group are dropped).
  // A group that is not hexadecimal throws ConversionError; what was sent stays sent.
  void SendunicodeKey(std::string_view str);
  // One key-down (flags 4) or key-up (flags 2) of a virtual key. The key-down carries the Unicode
  // flag, as the program has always sent it; the end-to-end suite erases this way (Backspace,
  // Left, Delete) in real controls under Wine.
  void SendKeyDown(std::uint16_t vk);
  void SendKeyUp(std::uint16_t vk);
  // One character keystroke: a key-down only.
  void SendCharacter(std::uint16_t code_unit);

  // The window's text, at most 256 characters; empty when it cannot be read.
  std::u16string GetWindowTitleText(WindowHandle wnd);
  // The window's class name, at most 256 characters; empty when it cannot be read.
  std::u16string GetWindowClassText(WindowHandle wnd);
  // The executable's name of the program the window is of ("notes.exe"); empty when unknown.
  std::u16string GetWindowExecutable(WindowHandle wnd);

  const WindowHandle& TargetWindow() const { return target_window_; }

  // The policies to wrap typed runs by, with the user's rows; without, the shipped ones.
  void SetPolicyTable(const WindowPolicyTable* table) { table_ = table; }

  // True while "Pause ENPS Mode" is unchecked; refreshed at every SendunicodeKey.
  bool EnpsMode = true;

 private:
  void Send(std::uint16_t vk, std::uint16_t scan, std::uint32_t flags, std::uint32_t time);
  bool IsEnpsWindow(WindowHandle wnd);

  Platform& platform_;
  const TrayIndicators& tray_;
  const WindowHandle& target_window_;
  const WindowPolicyTable* table_ = nullptr;
};

}  // namespace kavolt
