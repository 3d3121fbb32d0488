#include "tests/support/fake_platform.h"

#include <cstdio>

#include "engine/us_layout.h"
#include "engine/virtual_keys.h"

namespace kavolt::testing {
namespace {

// The generic key that a left- or right-hand modifier also moves; 0 for none.
std::uint16_t GenericOf(std::uint16_t key) {
  switch (key) {
    case vk::kLShift:
    case vk::kRShift:
      return vk::kShift;
    case vk::kLControl:
    case vk::kRControl:
      return vk::kControl;
    case vk::kLMenu:
    case vk::kRMenu:
      return vk::kMenu;
    default:
      return 0;
  }
}

std::string Hex(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

FakePlatform::FakePlatform() = default;

void FakePlatform::PressKey(std::uint16_t key) {
  for (std::uint16_t k : {key, GenericOf(key)}) {
    if (k == 0)
      continue;
    keys_[k] = static_cast<std::uint8_t>((keys_[k] ^ 0x01) | 0x80);
  }
}

void FakePlatform::ReleaseKey(std::uint16_t key) {
  keys_[key] &= 0x01;
  if (std::uint16_t generic = GenericOf(key)) {
    bool other_held = false;
    for (std::uint16_t k = vk::kLShift; k <= vk::kRMenu; ++k) {
      if (GenericOf(k) == generic && (keys_[k] & 0x80))
        other_held = true;
    }
    if (!other_held)
      keys_[generic] &= 0x01;
  }
}

void FakePlatform::SetToggled(std::uint16_t key, bool on) {
  keys_[key] = static_cast<std::uint8_t>((keys_[key] & 0x80) | (on ? 1 : 0));
}

void FakePlatform::AddWindow(WindowHandle window, std::u16string class_name, std::u16string title) {
  windows_[window] = Window{std::move(class_name), std::move(title)};
}

std::vector<std::string> FakePlatform::CallsNamed(const std::string& name) const {
  std::vector<std::string> named;
  for (const std::string& call : calls_) {
    if (call.compare(0, name.size() + 1, name + "(") == 0)
      named.push_back(call);
  }
  return named;
}

void FakePlatform::ClearRecords() {
  calls_.clear();
  sent_.clear();
}

std::int16_t FakePlatform::GetKeyState(int virtual_key) {
  Record("GetKeyState(" + std::to_string(virtual_key) + ")");
  const std::uint8_t state = keys_[static_cast<std::size_t>(virtual_key) & 0xFF];
  // Held reads as 0xFF80 (negative), as Windows returns it; the toggle is the low bit.
  return static_cast<std::int16_t>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

bool FakePlatform::GetKeyboardState(KeyboardState& state) {
  Record("GetKeyboardState()");
  state = keys_;
  return true;
}

unsigned FakePlatform::MapVirtualKeyW(unsigned code, unsigned map_type) {
  Record("MapVirtualKeyW(" + std::to_string(code) + "," + std::to_string(map_type) + ")");
  return map_type == 0 ? UsScanCode(static_cast<std::uint16_t>(code)) : 0;
}

int FakePlatform::ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                          std::array<char16_t, 2>& chars, unsigned flags) {
  Record("ToAscii(" + std::to_string(virtual_key) + "," + std::to_string(scan_code) + "," +
         std::to_string(flags) + ")");
  chars = {0, 0};
  const auto key = static_cast<std::uint16_t>(virtual_key);
  if (dead_keys_.count(key))
    return -1;
  const char16_t c = UsCharForKey(key, state[vk::kShift] & 0x80, state[vk::kCapital] & 0x01,
                                  state[vk::kControl] & 0x80, state[vk::kMenu] & 0x80);
  if (c == 0)
    return 0;
  chars[0] = c;
  return 1;
}

WindowHandle FakePlatform::GetForegroundWindow() {
  Record("GetForegroundWindow()");
  return foreground_;
}

std::u16string FakePlatform::GetClassNameW(WindowHandle window, int capacity) {
  Record("GetClassNameW(" + Hex(window) + "," + std::to_string(capacity) + ")");
  auto found = windows_.find(window);
  if (found == windows_.end() || capacity <= 0)
    return {};
  return found->second.class_name.substr(0, static_cast<std::size_t>(capacity - 1));
}

std::u16string FakePlatform::GetWindowTextW(WindowHandle window, int capacity) {
  Record("GetWindowTextW(" + Hex(window) + "," + std::to_string(capacity) + ")");
  auto found = windows_.find(window);
  if (found == windows_.end() || capacity <= 0)
    return {};
  return found->second.title.substr(0, static_cast<std::size_t>(capacity - 1));
}

unsigned FakePlatform::SendInput(const KeyboardInput& input) {
  Record("SendInput(type=" + std::to_string(input.type) + ",vk=" + std::to_string(input.wVk) +
         ",scan=" + Hex(input.wScan) + ",flags=" + std::to_string(input.dwFlags) +
         ",time=" + std::to_string(input.time) + ")");
  sent_.push_back(input);
  if (on_send_input)
    on_send_input(input);
  return 1;
}

}  // namespace kavolt::testing
