// The real platform: a thin pass-through to the Win32 API.
#pragma once

#include "platform/platform.h"

namespace kavolt {

class Win32Platform : public Platform {
 public:
  std::int16_t GetKeyState(int virtual_key) override;
  bool GetKeyboardState(KeyboardState& state) override;
  unsigned MapVirtualKeyW(unsigned code, unsigned map_type) override;
  int ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
              std::array<char16_t, 2>& chars, unsigned flags) override;

  WindowHandle GetForegroundWindow() override;
  std::u16string GetClassNameW(WindowHandle window, int capacity) override;
  std::u16string GetWindowTextW(WindowHandle window, int capacity) override;

  unsigned SendInput(const KeyboardInput& input) override;
};

}  // namespace kavolt
