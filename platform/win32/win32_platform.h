// The real platform: a thin pass-through to the Win32 API.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace kavolt {

// Carries out the Platform interface with Windows itself, so that code holding a Platform
// reference reaches the system through virtual calls. Apart from the password watch it declares no
// state of its own: windows, timers, hot keys, modules and files belong to Windows, and the caller
// keeps their handles or ids and gives them back through the matching release call. The watch sits
// in a shared_ptr<void>, which keeps its type out of this header yet still runs the deleter it was
// made with.
class Win32Platform : public Platform {
 public:
  // Windows sets the high bit while the key is down, so the signed result is then negative; the
  // low bit is the toggle state of keys such as Caps Lock. The state is that of the messages this
  // thread has taken from its queue, whereas GetAsyncKeyState asks for the state at the moment of
  // the call.
  std::int16_t GetKeyState(int virtual_key) override;
  bool GetKeyboardState(KeyboardState& state) override;
  unsigned MapVirtualKeyW(unsigned code, unsigned map_type) override;
  int ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
              std::array<char16_t, 2>& chars, unsigned flags) override;

  WindowHandle GetForegroundWindow() override;
  std::u16string GetClassNameW(WindowHandle window, int capacity) override;
  std::u16string GetWindowTextW(WindowHandle window, int capacity) override;

  std::int16_t GetAsyncKeyState(int virtual_key) override;
  KeyboardLayoutHandle GetKeyboardLayout(std::uint32_t thread) override;
  std::u16string GetKeyboardLayoutNameW() override;
  unsigned MapVirtualKeyExW(unsigned code, unsigned map_type, KeyboardLayoutHandle layout) override;
  std::u16string GetKeyNameTextW(std::int32_t key_data, int capacity) override;
  int ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                std::array<char16_t, 3>& chars, unsigned flags,
                KeyboardLayoutHandle layout) override;

  // Windows may refuse to let a background process take the foreground, so false is an ordinary
  // outcome.
  bool SetForegroundWindow(WindowHandle window) override;
  std::uint32_t GetWindowThreadProcessId(WindowHandle window) override;
  std::uint32_t GetCurrentProcessId() override;
  WindowHandle AllocateHWnd(MessageHandler handler) override;
  // Windows destroys a window only on the thread that created it, so call this on the thread that
  // called AllocateHWnd.
  void DeallocateHWnd(WindowHandle window) override;
  std::intptr_t DefWindowProcW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                               std::intptr_t lparam) override;
  unsigned RegisterWindowMessageW(std::u16string_view name) override;
  // True means only that the message was queued; the receiving window handles it later, or not at
  // all if it is gone by then.
  bool PostMessageW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                    std::intptr_t lparam) override;
  int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                  unsigned type) override;

  // One input per call: a key press and its release take two calls, and other input can fall
  // between them.
  unsigned SendInput(const KeyboardInput& input) override;
  void keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags,
                   std::uintptr_t extra_info) override;
  void PostQuitMessage(int exit_code) override;
  bool ShowWindow(WindowHandle window, int command) override;
  void ShellExecuteW(WindowHandle owner, std::u16string_view verb, std::u16string_view file,
                     int show) override;

  int ScreenWidth() override;
  int ScreenHeight() override;
  ScreenArea MonitorWorkArea(WindowHandle window) override;
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  // The offsets are unsigned but carry signed relative moves: one step left is dx 0xFFFFFFFF,
  // which is -1 in 32 bits.
  void mouse_event(std::uint32_t flags, std::uint32_t dx, std::uint32_t dy, std::uint32_t data,
                   std::uintptr_t extra_info) override;
  // Windows keeps a display count, not a flag: hiding twice needs showing twice, and the pointer
  // is visible while the count is 0 or more.
  int ShowCursor(bool show) override;
  bool SwapMouseButton(bool swap) override;

  // Milliseconds in 32 bits, back to 0 after about 49.7 days. Take differences unsigned and they
  // survive the wrap: 5 - 0xFFFFFFFB is 10.
  std::uint32_t GetTickCount() override;
  bool GetLastInputInfo(std::uint32_t& tick) override;
  // An id already in use on the same window has its timer replaced, not joined by a second one.
  bool SetTimer(WindowHandle window, std::uintptr_t id, unsigned interval_ms) override;
  bool KillTimer(WindowHandle window, std::uintptr_t id) override;

  ModuleHandle LoadLibraryW(const std::filesystem::path& path) override;
  void* GetProcAddress(ModuleHandle module, const char* name) override;
  // Windows counts the loads of a module, so each successful LoadLibraryW needs one call here.
  // Addresses got from GetProcAddress must not be used once the module is unloaded.
  bool FreeLibrary(ModuleHandle module) override;

  RegistryValue RegQueryValueExW(RegistryRoot root, std::u16string_view key,
                                 std::u16string_view value) override;
  std::optional<OsVersion> GetVersionExW() override;
  std::filesystem::path GetModuleFolder() override;
  std::filesystem::path GetUserDataFolder() override;
  bool RegSetString(std::u16string_view key, std::u16string_view value,
                    std::u16string_view text) override;
  bool RegDeleteValueW(std::u16string_view key, std::u16string_view value) override;
  bool RunsAboveOurIntegrity(WindowHandle window) override;
  std::u16string GetWindowExecutableName(WindowHandle window) override;
  bool IsFullScreen(WindowHandle window) override;
  WindowHandle GetFocusedControl(WindowHandle window) override;
  bool IsPasswordEdit(WindowHandle control) override;
  bool WatchPasswordFocus(WindowHandle window, unsigned message) override;
  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                      unsigned virtual_key) override;
  // Takes the same window and id that RegisterHotKey was given, since the pair identifies the hot
  // key.
  bool UnregisterHotKey(WindowHandle window, int id) override;
  bool CreateMutexW(std::u16string_view name) override;

  std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                               std::u16string_view pattern) override;
  bool FileExists(const std::filesystem::path& path) override;
  std::optional<FileStamp> GetFileStamp(const std::filesystem::path& path) override;
  std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) override;
  std::unique_ptr<std::istream> OpenFileToRead(const std::filesystem::path& path) override;
  FileHandle CreateFileW(const std::filesystem::path& path) override;
  bool WriteFile(FileHandle file, std::string_view bytes) override;
  bool FlushFileBuffers(FileHandle file) override;
  bool CloseHandle(FileHandle file) override;
  bool MoveFileExW(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool DeleteFileW(const std::filesystem::path& path) override;
  bool CreateDirectoryW(const std::filesystem::path& path) override;
  // Windows keeps one last error per thread and later calls may overwrite it, so ask straight
  // after the call that failed.
  std::string LastErrorMessage() override;

 private:
  // The thread that asks of each focus change whether it is a password field, while watched.
  std::shared_ptr<void> password_watch_;
};

}  // namespace kavolt
