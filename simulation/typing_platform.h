// A lean platform for typing without Windows: a US keyboard, one window in front that takes
// the keystrokes, message boxes kept for the caller, keymap folders read from disk. It records
// nothing else; what typing does not use answers as a machine without it would (no registry, no
// hook libraries, no files written).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "simulation/keyboard.h"

namespace kavolt {

class TypingPlatform : public Platform, public SimulatedKeyboard {
 public:
  // The window in front, of another program: its class and title.
  void AddWindow(WindowHandle window, std::u16string class_name, std::u16string title);
  void SetForeground(WindowHandle window) { foreground_ = window; }
  // Every keystroke sent, as it is sent.
  std::function<void(const KeyboardInput&)> on_send_input;
  // The message boxes shown, as "caption: text".
  std::vector<std::string> message_boxes;

  std::int16_t GetKeyState(int virtual_key) override { return KeyStateWord(virtual_key); }
  bool GetKeyboardState(KeyboardState& state) override;
  unsigned MapVirtualKeyW(unsigned code, unsigned map_type) override;
  int ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
              std::array<char16_t, 2>& chars, unsigned flags) override;
  std::int16_t GetAsyncKeyState(int virtual_key) override;
  KeyboardLayoutHandle GetKeyboardLayout(std::uint32_t) override { return 0x04090409; }
  std::u16string GetKeyboardLayoutNameW() override { return u"00000409"; }
  unsigned MapVirtualKeyExW(unsigned code, unsigned map_type, KeyboardLayoutHandle) override {
    return MapVirtualKeyW(code, map_type);
  }
  std::u16string GetKeyNameTextW(std::int32_t, int) override { return {}; }
  int ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                std::array<char16_t, 3>& chars, unsigned flags, KeyboardLayoutHandle) override;

  WindowHandle GetForegroundWindow() override { return foreground_; }
  std::u16string GetClassNameW(WindowHandle window, int capacity) override;
  std::u16string GetWindowTextW(WindowHandle window, int capacity) override;
  bool SetForegroundWindow(WindowHandle window) override;
  std::uint32_t GetWindowThreadProcessId(WindowHandle window) override { return window ? 2 : 0; }
  std::uint32_t GetCurrentProcessId() override { return 1; }
  WindowHandle AllocateHWnd(MessageHandler) override { return 0; }
  void DeallocateHWnd(WindowHandle) override {}
  std::intptr_t DefWindowProcW(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) override {
    return 0;
  }
  unsigned RegisterWindowMessageW(std::u16string_view) override { return 0xC000; }
  bool PostMessageW(WindowHandle, unsigned, std::uintptr_t, std::intptr_t) override { return true; }
  void PostQuitMessage(int) override {}
  bool ShowWindow(WindowHandle, int) override { return true; }
  void ShellExecuteW(WindowHandle, std::u16string_view, std::u16string_view, int) override {}
  int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                  unsigned type) override;
  unsigned SendInput(const KeyboardInput& input) override;
  void keybd_event(std::uint8_t, std::uint8_t, std::uint32_t, std::uintptr_t) override {}

  int ScreenWidth() override { return 1920; }
  int ScreenHeight() override { return 1080; }
  ScreenArea MonitorWorkArea(WindowHandle) override { return {0, 0, 1920, 1040}; }
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void mouse_event(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                   std::uintptr_t) override {}
  int ShowCursor(bool) override { return 0; }
  bool SwapMouseButton(bool) override { return false; }
  std::uint32_t GetTickCount() override { return 0; }
  bool GetLastInputInfo(std::uint32_t&) override { return false; }
  bool SetTimer(WindowHandle, std::uintptr_t, unsigned) override { return false; }
  bool KillTimer(WindowHandle, std::uintptr_t) override { return false; }
  ModuleHandle LoadLibraryW(const std::filesystem::path&) override { return 0; }
  void* GetProcAddress(ModuleHandle, const char*) override { return nullptr; }
  bool FreeLibrary(ModuleHandle) override { return false; }
  RegistryValue RegQueryValueExW(RegistryRoot, std::u16string_view, std::u16string_view) override;
  std::optional<OsVersion> GetVersionExW() override { return std::nullopt; }
  std::filesystem::path GetModuleFolder() override { return {}; }
  // The simulation keeps nothing of the user's.
  std::filesystem::path GetUserDataFolder() override { return {}; }
  bool RegSetString(std::u16string_view, std::u16string_view, std::u16string_view) override {
    return false;
  }
  bool RegDeleteValueW(std::u16string_view, std::u16string_view) override { return false; }
  bool CreateMutexW(std::u16string_view) override { return true; }
  bool RunsAboveOurIntegrity(WindowHandle) override { return false; }
  std::u16string GetWindowExecutableName(WindowHandle) override { return {}; }
  bool IsFullScreen(WindowHandle) override { return false; }
  WindowHandle GetFocusedControl(WindowHandle window) override { return window; }
  bool IsPasswordEdit(WindowHandle) override { return false; }
  bool WatchPasswordFocus(WindowHandle, unsigned) override { return false; }
  bool RegisterHotKey(WindowHandle, int, unsigned, unsigned) override { return false; }
  bool UnregisterHotKey(WindowHandle, int) override { return false; }

  std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                               std::u16string_view pattern) override;
  bool FileExists(const std::filesystem::path& path) override;
  std::optional<FileStamp> GetFileStamp(const std::filesystem::path& path) override;
  std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) override;
  std::unique_ptr<std::istream> OpenFileToRead(const std::filesystem::path& path) override;
  // The simulation writes no files.
  FileHandle CreateFileW(const std::filesystem::path&) override {
    last_error_ = "the simulation writes no files";
    return 0;
  }
  bool WriteFile(FileHandle, std::string_view) override { return false; }
  bool FlushFileBuffers(FileHandle) override { return false; }
  bool CloseHandle(FileHandle) override { return false; }
  bool MoveFileExW(const std::filesystem::path&, const std::filesystem::path&) override {
    return false;
  }
  bool DeleteFileW(const std::filesystem::path&) override { return false; }
  bool CreateDirectoryW(const std::filesystem::path&) override { return false; }
  std::string LastErrorMessage() override { return last_error_; }

 private:
  std::string last_error_;
  WindowHandle window_ = 0;
  std::u16string class_name_;
  std::u16string title_;
  WindowHandle foreground_ = 0;
};

// Wildcard match of the kind FindFirstFileW does: "*" any run, "?" one character, letter case
// ignored.
bool WildcardMatches(std::u16string_view name, std::u16string_view pattern);

// The whole file from the local file system; none, with why set to the system's reason, when it
// cannot be opened or read.
std::optional<std::string> ReadLocalFile(const std::filesystem::path& path, std::string& why);
// The file opened for reading; none, with why set, when it cannot be.
std::unique_ptr<std::istream> OpenLocalFile(const std::filesystem::path& path, std::string& why);

// The file's size and last write time on the local file system; none when it cannot be told.
std::optional<Files::FileStamp> LocalFileStamp(const std::filesystem::path& path);

// The names of folder's files that match pattern, in the order the folder lists them.
std::vector<std::filesystem::path> MatchingFiles(const std::filesystem::path& folder,
                                                 std::u16string_view pattern);

}  // namespace kavolt
