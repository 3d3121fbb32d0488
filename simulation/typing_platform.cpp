/*
 * Answers the engine's platform calls from a simulated US keyboard, one remembered window and the
 * local disk. Key state comes from the SimulatedKeyboard base and is turned into characters by the
 * US layout tables, while keystrokes the engine sends go straight to on_send_input. The free
 * functions do the file work and report failures through a string, for which the class passes
 * last_error_.
 */
#include "simulation/typing_platform.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "simulation/us_layout.h"

namespace kavolt {

// Matches by recursion, one pattern character a call. For "ab.txt" and "*.TXT" the star tries to
// skip 0 and 1 characters in vain, then 2, where ".txt" matches. An empty pattern matches only an
// empty name.
bool WildcardMatches(std::u16string_view name, std::u16string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == u'*') {
    // The bound is inclusive so that a star can take the whole name: "*" matches "abc" at skip 3,
    // empty against empty.
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (WildcardMatches(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  // The test for an empty name must come first, since name[0] and substr(1) need a character.
  return !name.empty() && (pattern[0] == u'?' || AsciiUpper(pattern[0]) == AsciiUpper(name[0])) &&
         WildcardMatches(name.substr(1), pattern.substr(1));
}

std::optional<std::string> ReadLocalFile(const std::filesystem::path& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // errno must be read right after the failed open, before another call can overwrite it.
    why = std::error_code(errno, std::generic_category()).message();
    return std::nullopt;
  }
  std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  if (in.bad()) {
    why = "the file could not be read to its end";
    return std::nullopt;
  }
  return bytes;
}

std::optional<Files::FileStamp> LocalFileStamp(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  // The count runs from the file clock's own epoch, which differs between standard libraries. It
  // serves to tell whether a file changed, not as a date.
  return Files::FileStamp{size, static_cast<std::uint64_t>(written.time_since_epoch().count())};
}

std::unique_ptr<std::istream> OpenLocalFile(const std::filesystem::path& path, std::string& why) {
  std::error_code error;
  // Some systems let a folder be opened as a file and fail only on reading, so it is refused here.
  // A missing path is no folder and goes on to the open, which gives the reason.
  if (std::filesystem::is_directory(path, error)) {
    why = "it is a folder";
    return nullptr;
  }
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!in->is_open()) {
    why = std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  return in;
}

std::vector<std::filesystem::path> MatchingFiles(const std::filesystem::path& folder,
                                                 std::u16string_view pattern) {
  std::vector<std::filesystem::path> names;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, not an exception. The names come without
  // the folder, so callers must join them to it before opening.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_directory()) continue;
    const std::filesystem::path name = entry.path().filename();
    if (WildcardMatches(name.u16string(), pattern)) names.push_back(name);
  }
  return names;
}

// Only one window is remembered; a second call replaces the first. This does not bring it to the
// front.
void TypingPlatform::AddWindow(WindowHandle window, std::u16string class_name,
                               std::u16string title) {
  window_ = window;
  class_name_ = std::move(class_name);
  title_ = std::move(title);
}

bool TypingPlatform::GetKeyboardState(KeyboardState& state) {
  state = KeyStates();
  return true;
}

unsigned TypingPlatform::MapVirtualKeyW(unsigned code, unsigned map_type) {
  // Map type 0 asks for the scan code of a virtual key. Other types get 0, the Windows answer for
  // no translation.
  return map_type == 0 ? UsScanCode(static_cast<std::uint16_t>(code)) : 0;
}

int TypingPlatform::ToAscii(unsigned virtual_key, unsigned, const KeyboardState& state,
                            std::array<char16_t, 2>& chars, unsigned) {
  chars = {0, 0};
  // Bit 0x80 means a key is held, and bit 0x01 of Caps Lock that it is switched on. With Shift
  // held, key '2' gives '@' and the result is 1; a key without a character gives 0. Dead keys,
  // which Windows reports as a negative count, do not occur.
  chars[0] =
      UsCharForKey(static_cast<std::uint16_t>(virtual_key), state[vk::kShift] & 0x80,
                   state[vk::kCapital] & 0x01, state[vk::kControl] & 0x80, state[vk::kMenu] & 0x80);
  return chars[0] == 0 ? 0 : 1;
}

int TypingPlatform::ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                              std::array<char16_t, 3>& chars, unsigned flags,
                              KeyboardLayoutHandle) {
  std::array<char16_t, 2> two{};
  const int count = ToAscii(virtual_key, scan_code, state, two, flags);
  chars = {two[0], two[1], 0};
  return count;
}

std::int16_t TypingPlatform::GetAsyncKeyState(int virtual_key) {
  // The mask keeps the key within the 256 states. Only the top bit is ever set, so a held key
  // reads as negative.
  return (KeyStateByte(static_cast<std::uint16_t>(virtual_key & 0xFF)) & 0x80)
             ? static_cast<std::int16_t>(0x8000)
             : 0;
}

std::u16string TypingPlatform::GetClassNameW(WindowHandle window, int capacity) {
  if (window != window_ || capacity <= 0) return {};
  // The capacity counts a terminator, as in Windows: "Edit" fits in 5, but 4 gives "Edi".
  if (class_name_.size() < static_cast<std::size_t>(capacity)) return class_name_;
  return class_name_.substr(0, static_cast<std::size_t>(capacity - 1));
}

std::u16string TypingPlatform::GetWindowTextW(WindowHandle window, int capacity) {
  if (window != window_ || capacity <= 0) return {};
  if (title_.size() < static_cast<std::size_t>(capacity)) return title_;
  return title_.substr(0, static_cast<std::size_t>(capacity - 1));
}

bool TypingPlatform::SetForegroundWindow(WindowHandle window) {
  foreground_ = window;
  return true;
}

int TypingPlatform::MessageBoxW(WindowHandle, std::u16string_view text, std::u16string_view caption,
                                unsigned) {
  message_boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
  return 1;  // IDOK
}

unsigned TypingPlatform::SendInput(const KeyboardInput& input) {
  // The handler runs before this returns, so its effects are in place when the engine sends the
  // next keystroke. With no handler the keystroke is dropped but still counts as sent.
  if (on_send_input) on_send_input(input);
  return 1;
}

bool TypingPlatform::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  x = y = 0;
  return true;
}

RegistryValue TypingPlatform::RegQueryValueExW(RegistryRoot, std::u16string_view,
                                               std::u16string_view) {
  RegistryValue missing;
  missing.kind = RegistryValue::Kind::NoKey;
  return missing;
}

std::vector<std::filesystem::path> TypingPlatform::FindFiles(const std::filesystem::path& folder,
                                                             std::u16string_view pattern) {
  return MatchingFiles(folder, pattern);
}

std::optional<std::string> TypingPlatform::ReadWholeFile(const std::filesystem::path& path) {
  // last_error_ is written only on failure, so after a success it may still hold an older reason.
  return ReadLocalFile(path, last_error_);
}

std::unique_ptr<std::istream> TypingPlatform::OpenFileToRead(const std::filesystem::path& path) {
  return OpenLocalFile(path, last_error_);
}

bool TypingPlatform::FileExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<Files::FileStamp> TypingPlatform::GetFileStamp(const std::filesystem::path& path) {
  return LocalFileStamp(path);
}

}  // namespace kavolt
