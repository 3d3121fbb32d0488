// A scripted stand-in for Windows: tests set key states, windows and the foreground window,
// and read back every call made, in order, and every keystroke injected. Its keyboard is a US
// keyboard.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "simulation/keyboard.h"

namespace kavolt::testing {

class FakePlatform : public Platform, public SimulatedKeyboard {
 public:
  FakePlatform();

  // --- Scripting ---------------------------------------------------------------------------
  // Keys: PressKey, ReleaseKey, SetToggled, SetKeyStateByte (SimulatedKeyboard).
  // ToAscii and ToAsciiEx report the key as a dead key (-1), with its character as the accent,
  // as US-International does.
  void SetDeadKey(std::uint16_t vk) { dead_keys_.insert(vk); }

  // Processes: ours, and the one every other window belongs to unless a test says otherwise.
  static constexpr std::uint32_t kOwnProcess = 1;
  static constexpr std::uint32_t kOtherProcess = 2;
  void AddWindow(WindowHandle window, std::u16string class_name, std::u16string title,
                 std::uint32_t process = kOtherProcess);
  // The program a window belongs to, and whether it covers its monitor.
  void SetExecutable(WindowHandle window, std::u16string name) {
    windows_.at(window).executable = std::move(name);
  }
  void SetFullScreen(WindowHandle window, bool full) { windows_.at(window).full_screen = full; }
  // The control with the focus inside window (the window itself unless set), and whether it
  // is a password edit control.
  void SetFocusedControl(WindowHandle window, WindowHandle control) { focus_[window] = control; }
  void SetPasswordEdit(WindowHandle control, bool password) { password_edits_[control] = password; }
  // Hot keys held by other programs: registering one of them fails.
  void TakeHotKey(unsigned modifiers, unsigned virtual_key) {
    taken_hot_keys_.insert({modifiers, virtual_key});
  }
  // The hot keys registered, by id: (modifiers, key).
  std::map<int, std::pair<unsigned, unsigned>> hot_keys;
  // The user brings a window to the front (not a call of ours: nothing is recorded).
  void SetForeground(WindowHandle window) { foreground_ = window; }

  // FindFiles lists these names for folder, in this order, instead of reading the folder.
  void SetListing(const std::filesystem::path& folder, std::vector<std::filesystem::path> names) {
    listings_[folder] = std::move(names);
  }
  // The next call of this name (ReadWholeFile, OpenFileToRead, CreateFileW, WriteFile,
  // FlushFileBuffers, CloseHandle, MoveFileExW, DeleteFileW, CreateDirectoryW, SetForegroundWindow,
  // RegSetString, RegDeleteValueW)
  // fails, as if the system refused it.
  // Files of this name are there but never read, as with access denied or a network drive
  // that does not answer.
  void RefuseToRead(const std::filesystem::path& name) { unreadable_.insert(name); }
  // ... until the drive answers again.
  void AllowToRead(const std::filesystem::path& name) { unreadable_.erase(name); }
  void FailNext(const std::string& call) {
    const std::lock_guard<std::mutex> one_at_a_time(record_mutex_);
    failing_.insert(call);
  }

  // Windows: delivers a message to a hidden window's handler as SendMessageW would; 0 when the
  // window is gone.
  std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wparam,
                            std::intptr_t lparam);
  bool WindowAlive(WindowHandle window) const { return hidden_windows_.count(window) == 1; }

  // Libraries: LoadLibraryW of path gives a module whose exports are these.
  void AddLibrary(const std::filesystem::path& path, std::map<std::string, void*> exports);

  // The system.
  void SetRegistry(RegistryRoot root, std::u16string key, std::u16string value,
                   std::u16string data) {
    RegistryValue text{RegistryValue::Kind::Text, std::move(data), 0};
    registry_[{root, std::move(key), std::move(value)}] = std::move(text);
  }
  void SetRegistryNumber(RegistryRoot root, std::u16string key, std::u16string value,
                         std::uint32_t number) {
    registry_[{root, std::move(key), std::move(value)}] =
        RegistryValue{RegistryValue::Kind::Number, {}, number};
  }
  // A key with no values (or only ones the test does not name).
  void AddRegistryKey(RegistryRoot root, std::u16string key) {
    registry_keys_.insert({root, std::move(key)});
  }
  void SetVersion(std::optional<OsVersion> version) { version_ = std::move(version); }
  void SetScreen(int width, int height) {
    screen_width_ = width;
    screen_height_ = height;
  }
  void SetCursor(std::int32_t x, std::int32_t y) {
    cursor_x_ = x;
    cursor_y_ = y;
  }
  void SetModuleFolder(std::filesystem::path folder) { module_folder_ = std::move(folder); }
  // The user's data folder (none until set).
  void SetUserDataFolder(std::filesystem::path folder) { user_data_folder_ = std::move(folder); }

  // Called for every injected keystroke, after it is recorded.
  std::function<void(const KeyboardInput&)> on_send_input;
  // Called while a message box is shown (after it is recorded), as the user may do things
  // meanwhile: the box is modal only to its owner.
  std::function<void()> while_message_box;

  // --- What was called ---------------------------------------------------------------------
  // Every call in order, written as "Name(arguments)".
  const std::vector<std::string>& calls() const { return calls_; }
  // The thread that made the latest call of this name; none when there was no such call.
  std::optional<std::thread::id> ThreadOfLast(const std::string& name) const;
  // The calls whose name is name, in order.
  std::vector<std::string> CallsNamed(const std::string& name) const;
  const std::vector<KeyboardInput>& sent() const { return sent_; }
  void ClearRecords();
  // The test marks where a hook callback of the program runs (a key or a mouse event being
  // handled); every call made on that thread meanwhile is noted with the callback's name.
  void EnterCallback(std::string name) {
    callback_ = {std::move(name), std::this_thread::get_id()};
  }
  void LeaveCallback() { callback_.reset(); }
  // The calls made inside a callback, as "callback: Name(arguments)", in order.
  const std::vector<std::string>& CallsInCallbacks() const { return calls_in_callbacks_; }

  // --- Platform ----------------------------------------------------------------------------
  std::int16_t GetKeyState(int virtual_key) override;
  bool GetKeyboardState(KeyboardState& state) override;
  unsigned MapVirtualKeyW(unsigned code, unsigned map_type) override;
  int ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
              std::array<char16_t, 2>& chars, unsigned flags) override;
  std::int16_t GetAsyncKeyState(int virtual_key) override;
  KeyboardLayoutHandle GetKeyboardLayout(std::uint32_t thread) override;
  std::u16string GetKeyboardLayoutNameW() override;
  unsigned MapVirtualKeyExW(unsigned code, unsigned map_type, KeyboardLayoutHandle layout) override;
  std::u16string GetKeyNameTextW(std::int32_t key_data, int capacity) override;
  int ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                std::array<char16_t, 3>& chars, unsigned flags,
                KeyboardLayoutHandle layout) override;
  WindowHandle GetForegroundWindow() override;
  std::u16string GetClassNameW(WindowHandle window, int capacity) override;
  std::u16string GetWindowTextW(WindowHandle window, int capacity) override;
  bool SetForegroundWindow(WindowHandle window) override;
  // Not recorded: asked at every key.
  std::uint32_t GetWindowThreadProcessId(WindowHandle window) override;
  std::uint32_t GetCurrentProcessId() override { return kOwnProcess; }
  WindowHandle AllocateHWnd(MessageHandler handler) override;
  void DeallocateHWnd(WindowHandle window) override;
  std::intptr_t DefWindowProcW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                               std::intptr_t lparam) override;
  unsigned RegisterWindowMessageW(std::u16string_view name) override;
  bool PostMessageW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                    std::intptr_t lparam) override;
  int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                  unsigned type) override;
  unsigned SendInput(const KeyboardInput& input) override;
  void keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags,
                   std::uintptr_t extra_info) override;
  // A Scroll Lock press sent with keybd_event flips the light at once, as when the system has
  // taken it before the next key; with lock_flips_land_later, only at LandLockFlips, as when
  // keys already on their way reach the hook first.
  bool lock_flips_land_later = false;
  void LandLockFlips();
  void PostQuitMessage(int exit_code) override;
  bool ShowWindow(WindowHandle window, int command) override;
  void ShellExecuteW(WindowHandle owner, std::u16string_view verb, std::u16string_view file,
                     int show) override;

  int ScreenWidth() override { return screen_width_; }
  int ScreenHeight() override { return screen_height_; }
  // The primary monitor's work area is the screen's, unless a window is on another monitor.
  ScreenArea MonitorWorkArea(WindowHandle window) override;
  void SetMonitorOf(WindowHandle window, ScreenArea area) { monitors_[window] = area; }
  bool GetCursorPos(std::int32_t& x, std::int32_t& y) override;
  void mouse_event(std::uint32_t flags, std::uint32_t dx, std::uint32_t dy, std::uint32_t data,
                   std::uintptr_t extra_info) override;
  int ShowCursor(bool show) override;
  bool SwapMouseButton(bool swap) override;

  // The clock is the test's: tick_count and last_input_tick (unknown while empty) are read as
  // they stand; timers are recorded, and fired by sending WM_TIMER.
  std::uint32_t GetTickCount() override { return tick_count; }
  bool GetLastInputInfo(std::uint32_t& tick) override;
  bool SetTimer(WindowHandle window, std::uintptr_t id, unsigned interval_ms) override;
  bool KillTimer(WindowHandle window, std::uintptr_t id) override;
  std::uint32_t tick_count = 0;
  std::optional<std::uint32_t> last_input_tick = 0;

  ModuleHandle LoadLibraryW(const std::filesystem::path& path) override;
  void* GetProcAddress(ModuleHandle module, const char* name) override;
  bool FreeLibrary(ModuleHandle module) override;

  RegistryValue RegQueryValueExW(RegistryRoot root, std::u16string_view key,
                                 std::u16string_view value) override;
  std::optional<OsVersion> GetVersionExW() override;
  std::filesystem::path GetModuleFolder() override { return module_folder_; }
  std::filesystem::path GetUserDataFolder() override { return user_data_folder_; }
  bool RegSetString(std::u16string_view key, std::u16string_view value,
                    std::u16string_view text) override;
  bool RegDeleteValueW(std::u16string_view key, std::u16string_view value) override;
  // A mutex another process made already: ExistingMutex.
  bool CreateMutexW(std::u16string_view name) override;
  void ExistingMutex(std::u16string name) { mutexes_.insert(std::move(name)); }
  // Windows of processes that run above ours (elevated): SetElevated.
  bool RunsAboveOurIntegrity(WindowHandle window) override;
  std::u16string GetWindowExecutableName(WindowHandle window) override;
  bool IsFullScreen(WindowHandle window) override;
  WindowHandle GetFocusedControl(WindowHandle window) override;
  bool IsPasswordEdit(WindowHandle control) override;
  bool WatchPasswordFocus(WindowHandle window, unsigned message) override;
  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                      unsigned virtual_key) override;
  bool UnregisterHotKey(WindowHandle window, int id) override;
  void SetElevated(WindowHandle window) { elevated_.insert(window); }

  // Files are real files (tests work in a temporary folder).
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
  std::string LastErrorMessage() override { return last_error_; }

  // The message boxes shown, as "caption: text".
  std::vector<std::string> message_boxes;

 private:
  int lock_flips_on_their_way_ = 0;
  std::set<std::filesystem::path> unreadable_;
  std::map<WindowHandle, WindowHandle> focus_;
  std::map<WindowHandle, bool> password_edits_;
  // True (and the failure noted) when FailNext named this call.
  bool Refused(const std::string& call);
  struct Window {
    std::u16string class_name;
    std::u16string title;
    std::uint32_t process = kOtherProcess;
    std::u16string executable;
    bool full_screen = false;
  };
  // The program's background work (saving files) calls the platform beside the test's thread.
  void Record(std::string call) {
    const std::lock_guard<std::mutex> one_at_a_time(record_mutex_);
    if (callback_ && callback_->second == std::this_thread::get_id())
      calls_in_callbacks_.push_back(callback_->first + ": " + call);
    calls_.push_back(std::move(call));
    call_threads_.push_back(std::this_thread::get_id());
  }
  std::mutex record_mutex_;

  std::set<std::uint16_t> dead_keys_;
  std::map<WindowHandle, ScreenArea> monitors_;
  std::set<std::u16string> mutexes_;
  std::set<WindowHandle> elevated_;
  std::map<WindowHandle, Window> windows_;
  WindowHandle foreground_ = 0;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> call_threads_;
  std::optional<std::pair<std::string, std::thread::id>> callback_;
  std::vector<std::string> calls_in_callbacks_;
  std::vector<KeyboardInput> sent_;
  std::map<std::filesystem::path, std::vector<std::filesystem::path>> listings_;
  std::set<std::string> failing_;
  std::map<FileHandle, std::FILE*> files_;
  FileHandle next_file_ = 1;
  std::string last_error_;
  std::map<WindowHandle, MessageHandler> hidden_windows_;
  WindowHandle next_window_ = 0x1000;
  std::map<std::u16string, unsigned> registered_messages_;
  std::map<std::filesystem::path, std::map<std::string, void*>> libraries_;
  std::map<ModuleHandle, std::filesystem::path> loaded_;
  ModuleHandle next_module_ = 0x7000;
  std::map<std::tuple<RegistryRoot, std::u16string, std::u16string>, RegistryValue> registry_;
  std::set<std::pair<RegistryRoot, std::u16string>> registry_keys_;
  std::optional<OsVersion> version_ = OsVersion{2, 6, 1, u"Service Pack 1"};
  int screen_width_ = 1920;
  int screen_height_ = 1080;
  std::int32_t cursor_x_ = 0;
  std::int32_t cursor_y_ = 0;
  std::filesystem::path module_folder_ = "/program";
  std::filesystem::path user_data_folder_;
  std::set<std::pair<unsigned, unsigned>> taken_hot_keys_;
};

// "ab" for u"ab": test messages in ASCII, anything else as \uXXXX.
std::string Ascii(std::u16string_view text);
// "0x1A" for 26, as the call records write numbers and handles.
std::string Hex(std::uintptr_t value);

}  // namespace kavolt::testing
