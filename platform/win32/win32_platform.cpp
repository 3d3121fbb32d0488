#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <vector>

namespace kavolt {
namespace {

HWND ToHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

std::u16string FromBuffer(const std::vector<wchar_t>& buffer, int length) {
  if (length <= 0)
    return {};
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                        static_cast<std::size_t>(length));
}

}  // namespace

std::int16_t Win32Platform::GetKeyState(int virtual_key) {
  return ::GetKeyState(virtual_key);
}

bool Win32Platform::GetKeyboardState(KeyboardState& state) {
  // A low-level hook runs before the key reaches any thread's queue, and keys typed into other
  // applications never touch ours: GetKeyboardState alone returns our stale copy. GetKeyState
  // makes the system synchronise this thread's key state with the one the user sees.
  ::GetKeyState(0);
  return ::GetKeyboardState(state.data()) != FALSE;
}

unsigned Win32Platform::MapVirtualKeyW(unsigned code, unsigned map_type) {
  return ::MapVirtualKeyW(code, map_type);
}

int Win32Platform::ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                           std::array<char16_t, 2>& chars, unsigned flags) {
  WORD buffer[2] = {0, 0};
  int result = ::ToAscii(virtual_key, scan_code, state.data(), buffer, flags);
  chars = {static_cast<char16_t>(buffer[0]), static_cast<char16_t>(buffer[1])};
  return result;
}

WindowHandle Win32Platform::GetForegroundWindow() {
  return reinterpret_cast<WindowHandle>(::GetForegroundWindow());
}

std::u16string Win32Platform::GetClassNameW(WindowHandle window, int capacity) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
  return FromBuffer(buffer, ::GetClassNameW(ToHwnd(window), buffer.data(), capacity));
}

std::u16string Win32Platform::GetWindowTextW(WindowHandle window, int capacity) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
  return FromBuffer(buffer, ::GetWindowTextW(ToHwnd(window), buffer.data(), capacity));
}

unsigned Win32Platform::SendInput(const KeyboardInput& input) {
  INPUT record{};
  record.type = input.type;
  record.ki.wVk = input.wVk;
  record.ki.wScan = input.wScan;
  record.ki.dwFlags = input.dwFlags;
  record.ki.time = input.time;
  record.ki.dwExtraInfo = input.dwExtraInfo;
  return ::SendInput(1, &record, sizeof(INPUT));
}

}  // namespace kavolt
