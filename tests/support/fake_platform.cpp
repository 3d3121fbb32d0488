/*
 * Plays Windows for the tests. A typical call records itself as text with its arguments and then
 * answers from state the test scripted: windows, focus, hot keys, registry values, libraries.
 * Keyboard answers come from the US layout functions and a set of dead keys, and input the program
 * sends is stored, not passed to the system. The file calls work on the real disk, but Refused and
 * the unreadable list can make them fail. Recording comes before refusal, so a refused call still
 * shows in the record.
 */
#include "tests/support/fake_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "simulation/key_notation.h"
#include "simulation/typing_platform.h"
#include "simulation/us_layout.h"

namespace kavolt::testing {
// Upper-case digits without padding: 4096 gives "0x1000" and 0 gives "0x0". The cast matches %llX
// whatever the width of uintptr_t.
std::string Hex(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      // Holds a backslash, the u, four digits and the terminator, seven in all; one char16_t never
      // needs more digits.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

FakePlatform::FakePlatform() = default;

void FakePlatform::AddWindow(WindowHandle window, std::u16string class_name, std::u16string title,
                             std::uint32_t process) {
  // Replaces the whole entry when the handle is already known, so anything set on the old one is
  // lost and the last two fields start again empty and false.
  windows_[window] = Window{std::move(class_name), std::move(title), process, {}, false};
}

std::vector<std::string> FakePlatform::CallsNamed(const std::string& name) const {
  std::vector<std::string> named;
  for (const std::string& call : calls_) {
    // The opening parenthesis is part of the comparison, so asking for "ToAscii" does not also
    // return the "ToAsciiEx(" calls.
    if (call.compare(0, name.size() + 1, name + "(") == 0) named.push_back(call);
  }
  return named;
}

void FakePlatform::ClearRecords() {
  calls_.clear();
  calls_in_callbacks_.clear();
  // Must be emptied together with calls_: ThreadOfLast uses one index for both lists. The scripted
  // state, such as windows and registry values, is kept.
  call_threads_.clear();
  sent_.clear();
}

std::optional<std::thread::id> FakePlatform::ThreadOfLast(const std::string& name) const {
  // Walks from the newest call to the oldest. The test comes before the decrement takes effect, so
  // the unsigned index stops at 0 and an empty record falls through to nullopt.
  for (std::size_t i = calls_.size(); i-- > 0;) {
    if (calls_[i].rfind(name + "(", 0) == 0) return call_threads_[i];
  }
  return std::nullopt;
}

std::int16_t FakePlatform::GetKeyState(int virtual_key) {
  Record("GetKeyState(" + std::to_string(virtual_key) + ")");
  return KeyStateWord(virtual_key);
}

bool FakePlatform::GetKeyboardState(KeyboardState& state) {
  Record("GetKeyboardState()");
  state = KeyStates();
  return true;
}

unsigned FakePlatform::MapVirtualKeyW(unsigned code, unsigned map_type) {
  Record("MapVirtualKeyW(" + std::to_string(code) + "," + std::to_string(map_type) + ")");
  // Only map type 0, virtual key to scan code, is answered; other types give 0.
  return map_type == 0 ? UsScanCode(static_cast<std::uint16_t>(code)) : 0;
}

int FakePlatform::ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                          std::array<char16_t, 2>& chars, unsigned flags) {
  Record("ToAscii(" + std::to_string(virtual_key) + "," + std::to_string(scan_code) + "," +
         std::to_string(flags) + ")");
  chars = {0, 0};
  const auto key = static_cast<std::uint16_t>(virtual_key);
  // In a keyboard state, bit 0x80 means the key is down and bit 0x01 that it is toggled on. Caps
  // Lock is therefore read through 0x01 and the other modifiers through 0x80.
  const char16_t c = UsCharForKey(key, state[vk::kShift] & 0x80, state[vk::kCapital] & 0x01,
                                  state[vk::kControl] & 0x80, state[vk::kMenu] & 0x80);
  // Tested before the empty character, so a dead key answers -1 in either case. The accent is not
  // remembered: the next call is translated on its own, without combining the two.
  if (dead_keys_.count(key)) {
    chars[0] = c;  // US-International keeps its accents as the ASCII characters ' " ` ~ ^
    return -1;
  }
  if (c == 0) return 0;
  chars[0] = c;
  return 1;
}

ScreenArea FakePlatform::MonitorWorkArea(WindowHandle window) {
  Record("MonitorWorkArea(" + Hex(window) + ")");
  if (auto found = monitors_.find(window); found != monitors_.end()) return found->second;
  // A window with no monitor of its own scripted gets the whole screen.
  return {0, 0, screen_width_, screen_height_};
}

std::u16string FakePlatform::GetWindowExecutableName(WindowHandle window) {
  Record("GetWindowExecutableName(" + Hex(window) + ")");
  const auto found = windows_.find(window);
  // An unknown window gives an empty name, the same answer as a known one without an executable
  // set.
  return found == windows_.end() ? std::u16string() : found->second.executable;
}

bool FakePlatform::IsFullScreen(WindowHandle window) {
  Record("IsFullScreen(" + Hex(window) + ")");
  const auto found = windows_.find(window);
  return found != windows_.end() && found->second.full_screen;
}

WindowHandle FakePlatform::GetFocusedControl(WindowHandle window) {
  Record("GetFocusedControl(" + Hex(window) + ")");
  const auto found = focus_.find(window);
  // Without scripted focus the window counts as its own focused control, so callers get back the
  // handle they passed.
  return found == focus_.end() ? window : found->second;
}

bool FakePlatform::IsPasswordEdit(WindowHandle control) {
  Record("IsPasswordEdit(" + Hex(control) + ")");
  const auto found = password_edits_.find(control);
  return found != password_edits_.end() && found->second;
}

bool FakePlatform::WatchPasswordFocus(WindowHandle window, unsigned message) {
  Record("WatchPasswordFocus(" + Hex(window) + "," + std::to_string(message) + ")");
  return true;
}

bool FakePlatform::RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                                  unsigned virtual_key) {
  Record("RegisterHotKey(" + Hex(window) + "," + std::to_string(id) + "," +
         std::to_string(modifiers) + "," + std::to_string(virtual_key) + ")");
  // MOD_NOREPEAT is not part of the key.
  if (taken_hot_keys_.count({modifiers & 0xF, virtual_key})) return false;
  // Keyed by id alone, with the window only recorded: registering an id again replaces its key.
  // The modifiers are stored unmasked, so a test can still see MOD_NOREPEAT.
  hot_keys[id] = {modifiers, virtual_key};
  return true;
}

bool FakePlatform::UnregisterHotKey(WindowHandle window, int id) {
  Record("UnregisterHotKey(" + Hex(window) + "," + std::to_string(id) + ")");
  return hot_keys.erase(id) == 1;
}

bool FakePlatform::RunsAboveOurIntegrity(WindowHandle window) {
  Record("RunsAboveOurIntegrity(" + Hex(window) + ")");
  return elevated_.count(window) == 1;
}

bool FakePlatform::CreateMutexW(std::u16string_view name) {
  Record("CreateMutexW(" + Utf16ToUtf8(name) + ")");
  // True only when the name is new, so a second request for the same name reports that the mutex
  // already exists.
  return mutexes_.insert(std::u16string(name)).second;
}

WindowHandle FakePlatform::GetForegroundWindow() {
  Record("GetForegroundWindow()");
  return foreground_;
}

std::u16string FakePlatform::GetClassNameW(WindowHandle window, int capacity) {
  Record("GetClassNameW(" + Hex(window) + "," + std::to_string(capacity) + ")");
  auto found = windows_.find(window);
  if (found == windows_.end() || capacity <= 0) return {};
  // Capacity counts the terminating null, as in Windows: a capacity of 5 returns at most 4
  // characters, "Note" for "Notepad". The check above also keeps a capacity of 0 from turning into
  // a huge unsigned length, which would return the whole name.
  return found->second.class_name.substr(0, static_cast<std::size_t>(capacity - 1));
}

std::u16string FakePlatform::GetWindowTextW(WindowHandle window, int capacity) {
  Record("GetWindowTextW(" + Hex(window) + "," + std::to_string(capacity) + ")");
  auto found = windows_.find(window);
  if (found == windows_.end() || capacity <= 0) return {};
  // Cut to leave room for the terminator, in the same way as the class name.
  return found->second.title.substr(0, static_cast<std::size_t>(capacity - 1));
}

std::int16_t FakePlatform::GetAsyncKeyState(int virtual_key) {
  Record("GetAsyncKeyState(" + std::to_string(virtual_key) + ")");
  // Reports only whether the key is down; unlike GetKeyState's word, the toggle bit is dropped. As
  // a signed 16-bit value 0x8000 is negative, so callers may test the sign or the bit.
  return (KeyStateByte(static_cast<std::uint16_t>(virtual_key & 0xFF)) & 0x80)
             ? static_cast<std::int16_t>(0x8000)
             : 0;
}

KeyboardLayoutHandle FakePlatform::GetKeyboardLayout(std::uint32_t thread) {
  Record("GetKeyboardLayout(" + std::to_string(thread) + ")");
  // The same layout for every thread; the thread is only recorded.
  return 0x04090409;
}

std::u16string FakePlatform::GetKeyboardLayoutNameW() {
  Record("GetKeyboardLayoutNameW()");
  return u"00000409";
}

unsigned FakePlatform::MapVirtualKeyExW(unsigned code, unsigned map_type,
                                        KeyboardLayoutHandle layout) {
  Record("MapVirtualKeyExW(" + std::to_string(code) + "," + std::to_string(map_type) + "," +
         Hex(layout) + ")");
  const auto key = static_cast<std::uint16_t>(code);
  if (map_type == 0) return UsScanCode(key);
  if (map_type != 2) return 0;
  // MAPVK_VK_TO_CHAR: the unshifted character, letters in upper case; bit 31 marks a dead key.
  const char16_t c = UsCharForKey(key, key >= 'A' && key <= 'Z', false, false, false);
  // A dead key whose character is the apostrophe, 0x27, gives 0x80000027.
  return c | (dead_keys_.count(key) ? 0x80000000u : 0u);
}

std::u16string FakePlatform::GetKeyNameTextW(std::int32_t key_data, int capacity) {
  Record("GetKeyNameTextW(" + Hex(static_cast<std::uint32_t>(key_data)) + "," +
         std::to_string(capacity) + ")");
  // The scan code sits in bits 16 to 23 and the extended flag in bit 24, as in the lParam of a key
  // message: 0x001E0000 asks for scan code 0x1E without the flag.
  const unsigned scan = (static_cast<std::uint32_t>(key_data) >> 16) & 0xFF;
  const bool extended = key_data & (1 << 24);
  // Searches backwards from scan code to virtual key, and the lowest matching key wins. The sided
  // modifier keys listed below are passed over, so the name comes from the general Shift, Ctrl or
  // Alt key.
  for (unsigned key = 1; key < 256; ++key) {
    if (UsScanCode(static_cast<std::uint16_t>(key)) != scan || key == vk::kLShift ||
        key == vk::kLControl || key == vk::kLMenu || key == vk::kRControl || key == vk::kRMenu) {
      continue;
    }
    const char16_t c = UsCharForKey(static_cast<std::uint16_t>(key), true, false, false, false);
    std::u16string name;
    // Named first because its character, 32, falls outside the printable test that follows.
    if (key == vk::kSpace) {
      name = u"Space";
    } else if (c > 32 && c < 127) {
      name = std::u16string(1, key >= 'A' && key <= 'Z' ? c : static_cast<char16_t>(key));
    } else {
      name = Utf8ToUtf16(KeyName(static_cast<std::uint16_t>(key)));
    }
    // Two keys can share a scan code and differ only in the extended flag, as the main and keypad
    // Enter do. The search finds the plain one, and the prefix marks that the other was asked for.
    if (extended && !UsIsExtendedKey(static_cast<std::uint16_t>(key))) name = u"Num " + name;
    // Leaves room for the terminator; the lower bound of 0 keeps a zero or negative capacity from
    // becoming a huge length.
    return name.substr(0, static_cast<std::size_t>(std::max(capacity - 1, 0)));
  }
  return {};
}

int FakePlatform::ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                            std::array<char16_t, 3>& chars, unsigned flags,
                            KeyboardLayoutHandle layout) {
  // The scan code is recorded in hex here, while ToAscii records it in decimal.
  Record("ToAsciiEx(" + std::to_string(virtual_key) + "," + Hex(scan_code) + "," +
         std::to_string(flags) + "," + Hex(layout) + ")");
  chars = {0, 0, 0};
  const auto key = static_cast<std::uint16_t>(virtual_key);
  // Stored before the dead-key check, so a caller that gets -1 can still read the accent from the
  // first slot.
  chars[0] = UsCharForKey(key, state[vk::kShift] & 0x80, state[vk::kCapital] & 0x01,
                          state[vk::kControl] & 0x80, state[vk::kMenu] & 0x80);
  // US-International keeps its accents as the ASCII characters ' " ` ~ ^.
  if (dead_keys_.count(key)) return -1;
  return chars[0] ? 1 : 0;
}

WindowHandle FakePlatform::AllocateHWnd(MessageHandler handler) {
  const WindowHandle window = next_window_++;
  // The record includes the new handle, which ties later calls on this window to its creation.
  Record("AllocateHWnd() -> " + Hex(window));
  hidden_windows_[window] = std::move(handler);
  return window;
}

void FakePlatform::DeallocateHWnd(WindowHandle window) {
  Record("DeallocateHWnd(" + Hex(window) + ")");
  // From here on SendMessage finds no handler for this window and answers 0.
  hidden_windows_.erase(window);
}

std::intptr_t FakePlatform::DefWindowProcW(WindowHandle window, unsigned message,
                                           std::uintptr_t wparam, std::intptr_t lparam) {
  Record("DefWindowProcW(" + Hex(window) + "," + std::to_string(message) + "," + Hex(wparam) + "," +
         Hex(static_cast<std::uintptr_t>(lparam)) + ")");
  return 0;
}

// Runs the handler of a window made by AllocateHWnd at once, on the caller's thread, and returns
// its result. The send itself is not recorded; other windows give 0.
std::intptr_t FakePlatform::SendMessage(WindowHandle window, unsigned message,
                                        std::uintptr_t wparam, std::intptr_t lparam) {
  auto found = hidden_windows_.find(window);
  if (found == hidden_windows_.end()) return 0;
  // Called through a copy because the handler may deallocate its own window, which would destroy
  // the stored function while it is still running.
  MessageHandler handler = found->second;
  return handler(message, wparam, lparam);
}

unsigned FakePlatform::RegisterWindowMessageW(std::u16string_view name) {
  Record("RegisterWindowMessageW(" + Utf16ToUtf8(name) + ")");
  // Numbers count up from 0xC000, where Windows starts registered messages: the first name gets
  // 0xC000, the second 0xC001. A name seen before keeps its first number, since try_emplace does
  // not overwrite.
  auto [entry, added] = registered_messages_.try_emplace(
      std::u16string(name), 0xC000 + static_cast<unsigned>(registered_messages_.size()));
  return entry->second;
}

bool FakePlatform::PostMessageW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) {
  // Only recorded: no handler runs, so a test that wants the message handled has to deliver it
  // with SendMessage.
  Record("PostMessageW(" + Hex(window) + "," + std::to_string(message) + "," + Hex(wparam) + "," +
         Hex(static_cast<std::uintptr_t>(lparam)) + ")");
  return true;
}

bool FakePlatform::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  Record("GetCursorPos()");
  x = cursor_x_;
  y = cursor_y_;
  return true;
}

void FakePlatform::mouse_event(std::uint32_t flags, std::uint32_t dx, std::uint32_t dy,
                               std::uint32_t data, std::uintptr_t extra_info) {
  // The pointer does not move; GetCursorPos goes on answering with the scripted position.
  Record("mouse_event(" + Hex(flags) + "," + std::to_string(dx) + "," + std::to_string(dy) + "," +
         std::to_string(data) + "," + std::to_string(extra_info) + ")");
}

int FakePlatform::ShowCursor(bool show) {
  Record(std::string("ShowCursor(") + (show ? "true" : "false") + ")");
  return 0;
}

bool FakePlatform::SwapMouseButton(bool swap) {
  Record(std::string("SwapMouseButton(") + (swap ? "true" : "false") + ")");
  return false;
}

bool FakePlatform::GetLastInputInfo(std::uint32_t& tick) {
  // Fails until the test sets a tick, and leaves the caller's variable untouched.
  if (!last_input_tick) return false;
  tick = *last_input_tick;
  return true;
}

bool FakePlatform::SetTimer(WindowHandle window, std::uintptr_t id, unsigned interval_ms) {
  // No timer ever fires from here. The record shows which timers were asked for, and the test must
  // send their messages itself.
  Record("SetTimer(" + Hex(window) + "," + std::to_string(id) + "," + std::to_string(interval_ms) +
         ")");
  return true;
}

bool FakePlatform::KillTimer(WindowHandle window, std::uintptr_t id) {
  Record("KillTimer(" + Hex(window) + "," + std::to_string(id) + ")");
  return true;
}

void FakePlatform::AddLibrary(const std::filesystem::path& path,
                              std::map<std::string, void*> exports) {
  libraries_[path] = std::move(exports);
}

ModuleHandle FakePlatform::LoadLibraryW(const std::filesystem::path& path) {
  Record("LoadLibraryW(" + path.string() + ")");
  if (!libraries_.count(path)) return 0;
  // Each load gets its own handle, even for the same path. The handle leads to the path and not to
  // the exports, so a library offered again under that path also changes what existing handles
  // find.
  loaded_[next_module_] = path;
  return next_module_++;
}

void* FakePlatform::GetProcAddress(ModuleHandle module, const char* name) {
  Record(std::string("GetProcAddress(") + name + ")");
  auto library = loaded_.find(module);
  // A handle that was never loaded or has been freed finds nothing.
  if (library == loaded_.end()) return nullptr;
  // The lookup relies on LoadLibraryW having stored only paths that are in libraries_.
  const auto& exports = libraries_.at(library->second);
  auto found = exports.find(name);
  return found == exports.end() ? nullptr : found->second;
}

bool FakePlatform::FreeLibrary(ModuleHandle module) {
  Record("FreeLibrary()");
  // True only the first time for a handle; freeing it again answers false.
  return loaded_.erase(module) == 1;
}

bool FakePlatform::RegSetString(std::u16string_view key, std::u16string_view value,
                                std::u16string_view text) {
  Record("RegSetString(HKCU\\" + Utf16ToUtf8(key) + "," + Utf16ToUtf8(value) + "," +
         Utf16ToUtf8(text) + ")");
  // Checked after recording and before the change, so a refused write leaves the registry as it
  // was.
  if (Refused("RegSetString")) return false;
  SetRegistry(RegistryRoot::CurrentUser, std::u16string(key), std::u16string(value),
              std::u16string(text));
  return true;
}

bool FakePlatform::RegDeleteValueW(std::u16string_view key, std::u16string_view value) {
  Record("RegDeleteValueW(HKCU\\" + Utf16ToUtf8(key) + "," + Utf16ToUtf8(value) + ")");
  if (Refused("RegDeleteValueW")) return false;
  // Success is reported whether or not the value was there.
  registry_.erase({RegistryRoot::CurrentUser, std::u16string(key), std::u16string(value)});
  return true;
}

RegistryValue FakePlatform::RegQueryValueExW(RegistryRoot root, std::u16string_view key,
                                             std::u16string_view value) {
  Record(std::string("RegQueryValueExW(") + (root == RegistryRoot::CurrentUser ? "HKCU" : "HKLM") +
         "\\" + Utf16ToUtf8(key) + "," + Utf16ToUtf8(value) + ")");
  auto found = registry_.find({root, std::u16string(key), std::u16string(value)});
  if (found != registry_.end()) return found->second;
  // A missing value has two forms. The key counts as present when it was added by itself or when
  // some value is stored under exactly that root and key; then the answer is NoValue, otherwise
  // NoKey. A value under a subkey does not make its parent present.
  bool key_exists = registry_keys_.count({root, std::u16string(key)}) == 1;
  for (const auto& [where, data] : registry_) {
    key_exists = key_exists || (std::get<0>(where) == root && std::get<1>(where) == key);
  }
  RegistryValue missing;
  missing.kind = key_exists ? RegistryValue::Kind::NoValue : RegistryValue::Kind::NoKey;
  return missing;
}

void FakePlatform::keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code,
                               std::uint32_t flags, std::uintptr_t extra_info) {
  Record("keybd_event(" + std::to_string(virtual_key) + "," + Hex(scan_code) + "," +
         std::to_string(flags) + "," + std::to_string(extra_info) + ")");
  // A press of a lock key flips its light, as Windows does.
  constexpr std::uint32_t kKeyUp = 2;
  // Only key 145, Scroll Lock, has its light followed here, and only on the press, so a press and
  // its release make one flip and not two.
  if (virtual_key != 145 || (flags & kKeyUp)) return;
  // Lets a test hold the light back, so code that reads it straight after the key press still sees
  // the old state until LandLockFlips runs.
  if (lock_flips_land_later) {
    ++lock_flips_on_their_way_;
  } else {
    SetToggled(145, !(KeyStateByte(145) & 1));
  }
}

void FakePlatform::LandLockFlips() {
  // Applies the waiting flips one by one: two of them cancel out, three leave the light changed.
  // The count ends at 0, so calling this again does nothing.
  for (; lock_flips_on_their_way_ > 0; --lock_flips_on_their_way_) {
    SetToggled(145, !(KeyStateByte(145) & 1));
  }
}

void FakePlatform::PostQuitMessage(int exit_code) {
  Record("PostQuitMessage(" + std::to_string(exit_code) + ")");
}

bool FakePlatform::ShowWindow(WindowHandle window, int command) {
  Record("ShowWindow(" + Hex(window) + "," + std::to_string(command) + ")");
  return true;
}

void FakePlatform::ShellExecuteW(WindowHandle owner, std::u16string_view verb,
                                 std::u16string_view file, int show) {
  Record("ShellExecuteW(" + Hex(owner) + "," + Utf16ToUtf8(verb) + "," + Utf16ToUtf8(file) + "," +
         std::to_string(show) + ")");
}

std::optional<OsVersion> FakePlatform::GetVersionExW() {
  Record("GetVersionExW()");
  return version_;
}

bool FakePlatform::Refused(const std::string& call) {
  // Takes record_mutex_, which is not recursive, so a caller must not already hold it.
  const std::lock_guard<std::mutex> one_at_a_time(record_mutex_);
  // Erasing is both the test and the reset: a scripted failure is used up by one call, and the
  // next call of that name goes through.
  if (!failing_.erase(call)) return false;
  last_error_ = call + " refused by the test";
  return true;
}

bool FakePlatform::SetForegroundWindow(WindowHandle window) {
  Record("SetForegroundWindow(" + Hex(window) + ")");
  if (Refused("SetForegroundWindow")) return false;
  foreground_ = window;
  return true;
}

// Not recorded. The null window belongs to no process, windows from AllocateHWnd to our own,
// scripted windows to the process given in AddWindow, and an unknown handle counts as another
// program's.
std::uint32_t FakePlatform::GetWindowThreadProcessId(WindowHandle window) {
  if (window == 0) return 0;
  if (hidden_windows_.count(window)) return kOwnProcess;
  auto found = windows_.find(window);
  return found == windows_.end() ? kOtherProcess : found->second.process;
}

int FakePlatform::MessageBoxW(WindowHandle owner, std::u16string_view text,
                              std::u16string_view caption, unsigned type) {
  Record("MessageBoxW(" + Hex(owner) + "," + std::to_string(type) + ")");
  message_boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
  if (while_message_box) {
    // Stands for what the user does while the box is open, so it runs before the answer is
    // returned. It is copied first because the callback may replace or clear while_message_box.
    const std::function<void()> user = while_message_box;
    user();
  }
  return 1;  // IDOK
}

unsigned FakePlatform::SendInput(const KeyboardInput& input) {
  Record("SendInput(type=" + std::to_string(input.type) + ",vk=" + std::to_string(input.wVk) +
         ",scan=" + Hex(input.wScan) + ",flags=" + std::to_string(input.dwFlags) +
         ",time=" + std::to_string(input.time) + ")");
  // Stored before the callback runs, so on_send_input already finds this event among those sent.
  sent_.push_back(input);
  if (on_send_input) on_send_input(input);
  return 1;
}

std::vector<std::filesystem::path> FakePlatform::FindFiles(const std::filesystem::path& folder,
                                                           std::u16string_view pattern) {
  Record("FindFiles(" + folder.filename().string() + "," + Utf16ToUtf8(pattern) + ")");
  // A scripted listing is returned as it stands, without applying the pattern; only the real
  // folder is matched against it.
  if (auto scripted = listings_.find(folder); scripted != listings_.end()) return scripted->second;
  return MatchingFiles(folder, pattern);
}

bool FakePlatform::FileExists(const std::filesystem::path& path) {
  Record("FileExists(" + path.filename().string() + ")");
  std::error_code error;
  // The error_code form answers false instead of throwing when the path cannot be examined. A
  // folder is not a regular file, so it gives false too.
  return std::filesystem::is_regular_file(path, error);
}

std::optional<Files::FileStamp> FakePlatform::GetFileStamp(const std::filesystem::path& path) {
  Record("GetFileStamp(" + path.filename().string() + ")");
  return LocalFileStamp(path);
}

std::optional<std::string> FakePlatform::ReadWholeFile(const std::filesystem::path& path) {
  Record("ReadWholeFile(" + path.filename().string() + ")");
  if (Refused("ReadWholeFile")) return std::nullopt;
  // Matched by file name alone, so the folder does not matter. Unlike a refusal, which is used up
  // by one call, the entry stays in force for later reads.
  if (unreadable_.count(path.filename()) != 0) {
    last_error_ = "Access is denied.";
    return std::nullopt;
  }
  return ReadLocalFile(path, last_error_);
}

std::unique_ptr<std::istream> FakePlatform::OpenFileToRead(const std::filesystem::path& path) {
  Record("OpenFileToRead(" + path.filename().string() + ")");
  if (Refused("OpenFileToRead")) return nullptr;
  if (unreadable_.count(path.filename()) != 0) {
    last_error_ = "Access is denied.";
    return nullptr;
  }
  return OpenLocalFile(path, last_error_);
}

FileHandle FakePlatform::CreateFileW(const std::filesystem::path& path) {
  Record("CreateFileW(" + path.filename().string() + ")");
  if (Refused("CreateFileW")) return 0;
  // Mode "wb" creates the file or empties an existing one, so the old content is gone even if
  // nothing is written afterwards.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    last_error_ = std::strerror(errno);
    return 0;
  }
  files_[next_file_] = file;
  return next_file_++;
}

bool FakePlatform::WriteFile(FileHandle file, std::string_view bytes) {
  Record("WriteFile(" + std::to_string(bytes.size()) + ")");
  if (Refused("WriteFile")) {
    // A disk that fills up part of the way through.
    std::fwrite(bytes.data(), 1, bytes.size() / 2, files_.at(file));
    return false;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), files_.at(file)) == bytes.size();
}

bool FakePlatform::FlushFileBuffers(FileHandle file) {
  Record("FlushFileBuffers()");
  if (Refused("FlushFileBuffers")) return false;
  // An unknown or closed handle makes at throw std::out_of_range, here as in WriteFile and
  // CloseHandle.
  return std::fflush(files_.at(file)) == 0;
}

bool FakePlatform::CloseHandle(FileHandle file) {
  Record("CloseHandle()");
  std::FILE* handle = files_.at(file);
  files_.erase(file);
  const bool closed = std::fclose(handle) == 0;
  // The file is already closed by now, so a refused close leaves no handle open. Refused stands
  // first so that its scripted failure is used up even when fclose itself failed.
  return !Refused("CloseHandle") && closed;
}

bool FakePlatform::MoveFileExW(const std::filesystem::path& from, const std::filesystem::path& to) {
  Record("MoveFileExW(" + from.filename().string() + "," + to.filename().string() + ")");
  if (Refused("MoveFileExW")) return false;
  std::error_code error;
  // Replaces a file that already exists under the new name.
  std::filesystem::rename(from, to, error);
  if (error) last_error_ = error.message();
  return !error;
}

bool FakePlatform::CreateDirectoryW(const std::filesystem::path& path) {
  Record("CreateDirectoryW(" + path.filename().string() + ")");
  if (Refused("CreateDirectoryW")) return false;
  std::error_code error;
  std::filesystem::create_directory(path, error);
  if (error) last_error_ = error.message();
  // create_directory reports no error for a folder that already exists, so that counts as success;
  // the second test makes sure the path really is a folder.
  return !error && std::filesystem::is_directory(path);
}

bool FakePlatform::DeleteFileW(const std::filesystem::path& path) {
  Record("DeleteFileW(" + path.filename().string() + ")");
  if (Refused("DeleteFileW")) return false;
  std::error_code error;
  // False both when the removal fails and when there was nothing to remove.
  return std::filesystem::remove(path, error);
}

}  // namespace kavolt::testing
