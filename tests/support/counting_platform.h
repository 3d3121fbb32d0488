// The fake platform with its per-key calls made cheap: no call is recorded and injected
// keystrokes are only counted. For measuring the engine, not for asserting on calls.
#pragma once

#include "engine/virtual_keys.h"
#include "simulation/us_layout.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {

class CountingPlatform : public FakePlatform {
 public:
  std::int16_t GetKeyState(int virtual_key) override {
    return virtual_key == vk::kScroll ? 1 : 0;  // Scroll Lock on, Pause off
  }
  bool GetKeyboardState(KeyboardState& state) override {
    state = {};
    state[vk::kShift] = shift ? 0x80 : 0;
    return true;
  }
  unsigned MapVirtualKeyW(unsigned code, unsigned) override {
    return UsScanCode(static_cast<std::uint16_t>(code));
  }
  int ToAscii(unsigned virtual_key, unsigned, const KeyboardState& state,
              std::array<char16_t, 2>& chars, unsigned) override {
    chars[0] = UsCharForKey(static_cast<std::uint16_t>(virtual_key), state[vk::kShift] & 0x80,
                            false, false, false);
    return chars[0] ? 1 : 0;
  }
  WindowHandle GetForegroundWindow() override { return 0x100; }
  std::u16string GetClassNameW(WindowHandle, int) override { return u"Edit"; }
  unsigned SendInput(const KeyboardInput&) override {
    ++sent;
    return 1;
  }

  bool shift = false;
  std::size_t sent = 0;
};

}  // namespace kavolt::testing
