// The seam between portable code and Windows. Portable code receives a Platform& and calls the
// Windows operations it needs through it, with portable types; platform/win32 passes them
// through to the real functions, and tests script a fake that records every call.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt {

// An opaque window handle; 0 is the null handle.
using WindowHandle = std::uintptr_t;

// The 256-byte key state of the calling thread (GetKeyboardState).
using KeyboardState = std::array<std::uint8_t, 256>;

// An open file; 0 is no file.
using FileHandle = std::uintptr_t;
// A loaded library (HMODULE); 0 is none.
using ModuleHandle = std::uintptr_t;
// A keyboard layout (HKL).
using KeyboardLayoutHandle = std::uintptr_t;

// What a window procedure receives and answers: message, WParam, LParam -> reply.
using MessageHandler =
    std::function<std::intptr_t(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)>;

enum class RegistryRoot { CurrentUser, LocalMachine };

// A registry value as read: whether the key and the value exist, and the data of the two types
// the program reads.
struct RegistryValue {
  enum class Kind { NoKey, NoValue, Text, Number, OtherType };
  Kind kind = Kind::NoKey;
  std::u16string text;       // REG_SZ, REG_EXPAND_SZ
  std::uint32_t number = 0;  // REG_DWORD
};

inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;

// What GetVersionExW reports.
struct OsVersion {
  std::uint32_t platform_id = 0;  // 1 VER_PLATFORM_WIN32_WINDOWS, 2 VER_PLATFORM_WIN32_NT
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::u16string service_pack;  // szCSDVersion
};

// Library functions of our hook libraries are __stdcall on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define KAVOLT_STDCALL __stdcall
#else
#define KAVOLT_STDCALL
#endif

// The bits of what the watch of the focus reports (Windowing::WatchPasswordFocus).
inline constexpr std::uintptr_t kFocusOnPassword = 1;
inline constexpr std::uintptr_t kFocusOnEmptyField = 2;

// MessageBoxW styles and results the program uses.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconInformation = 0x40;

// One keyboard record of the platform's INPUT union. The Win32 layer copies it into a real
// INPUT (zeroing the rest of the union) and passes sizeof(INPUT) to SendInput.
struct KeyboardInput {
  std::uint32_t type = 0;
  std::uint16_t wVk = 0;
  std::uint16_t wScan = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t time = 0;
  std::uintptr_t dwExtraInfo = 0;

  friend bool operator==(const KeyboardInput&, const KeyboardInput&) = default;
};

// The seam, by concern: each part of the program receives the concerns it uses, and Platform
// is all of them, as the Win32 layer and the fakes implement it.

// The keyboard's state and layouts.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // GetKeyState's low bit is the toggle, its high bit (sign) means held down.
  virtual std::int16_t GetKeyState(int virtual_key) = 0;
  // Fills state with the key state the user sees now (not a stale per-thread copy).
  virtual bool GetKeyboardState(KeyboardState& state) = 0;
  virtual unsigned MapVirtualKeyW(unsigned code, unsigned map_type) = 0;
  // Translates a key under the active layout into at most two characters; returns the count,
  // 0, or a negative number for a dead key.
  virtual int ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                      std::array<char16_t, 2>& chars, unsigned flags) = 0;
  // The physical state of a key now: high bit (sign) held.
  virtual std::int16_t GetAsyncKeyState(int virtual_key) = 0;
  virtual KeyboardLayoutHandle GetKeyboardLayout(std::uint32_t thread) = 0;
  // The active layout's name: 8 hexadecimal digits.
  virtual std::u16string GetKeyboardLayoutNameW() = 0;
  virtual unsigned MapVirtualKeyExW(unsigned code, unsigned map_type,
                                    KeyboardLayoutHandle layout) = 0;
  // The key's name for a keystroke data word, at most capacity - 1 characters; empty for none.
  virtual std::u16string GetKeyNameTextW(std::int32_t key_data, int capacity) = 0;
  // As ToAscii, under the given layout; the buffer takes up to three units.
  virtual int ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                        std::array<char16_t, 3>& chars, unsigned flags,
                        KeyboardLayoutHandle layout) = 0;
};

// Windows, messages and the shell.
class Windowing {
 public:
  virtual ~Windowing() = default;

  virtual WindowHandle GetForegroundWindow() = 0;
  // Copies at most capacity - 1 characters of the class name; empty on failure.
  virtual std::u16string GetClassNameW(WindowHandle window, int capacity) = 0;
  // Copies at most capacity - 1 characters of the window text; empty on failure.
  virtual std::u16string GetWindowTextW(WindowHandle window, int capacity) = 0;

  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  // The process that made the window (0 when there is no such window), and our own.
  virtual std::uint32_t GetWindowThreadProcessId(WindowHandle window) = 0;
  virtual std::uint32_t GetCurrentProcessId() = 0;
  // The window's process runs at a higher integrity level than ours (elevated, say): Windows
  // then calls none of our hooks for the input it gets.
  virtual bool RunsAboveOurIntegrity(WindowHandle window) = 0;
  // The file name of the program the window belongs to ("notepad.exe"); empty when it cannot
  // be told.
  virtual std::u16string GetWindowExecutableName(WindowHandle window) = 0;
  // The window covers its whole monitor, as a game or a presentation does.
  virtual bool IsFullScreen(WindowHandle window) = 0;
  // The control that has the keyboard focus in the window's thread; the window itself when that
  // cannot be told. Asking sends no message to the window's program.
  virtual WindowHandle GetFocusedControl(WindowHandle window) = 0;
  // The control is an edit control that hides what is typed in it (ES_PASSWORD). Asking sends
  // no message to its program.
  virtual bool IsPasswordEdit(WindowHandle control) = 0;
  // From now on, each time the focus moves in any program, posts message to window, lparam the
  // window that holds the element that has it, wparam the bits: kFocusOnPassword when it is a
  // password field by what it tells accessibility tools (a browser's password box),
  // kFocusOnEmptyField when it is a text field that holds no text. For an edit control, whose
  // style tells the rest, only that it is empty, and nothing when it is not. Asked on a thread
  // of its own, since the answers take the focused program's time; false when the system
  // cannot tell.
  virtual bool WatchPasswordFocus(WindowHandle window, unsigned message) = 0;
  // A global hot key, reported to window as WM_HOTKEY with id; false when another program
  // holds it.
  virtual bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                              unsigned virtual_key) = 0;
  virtual bool UnregisterHotKey(WindowHandle window, int id) = 0;
  // A hidden window whose messages go to handler, on this thread.
  virtual WindowHandle AllocateHWnd(MessageHandler handler) = 0;
  // Destroys it; no message reaches its handler afterwards.
  virtual void DeallocateHWnd(WindowHandle window) = 0;
  virtual std::intptr_t DefWindowProcW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam) = 0;
  virtual unsigned RegisterWindowMessageW(std::u16string_view name) = 0;
  virtual bool PostMessageW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                            std::intptr_t lparam) = 0;
  // Ends the message loop once it takes the request.
  virtual void PostQuitMessage(int exit_code) = 0;
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  virtual void ShellExecuteW(WindowHandle owner, std::u16string_view verb, std::u16string_view file,
                             int show) = 0;
  virtual int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                          unsigned type) = 0;
};

// Keystrokes and mouse events sent as if the user made them.
class Injection {
 public:
  virtual ~Injection() = default;

  // Injects one keyboard record; returns the number of records inserted.
  virtual unsigned SendInput(const KeyboardInput& input) = 0;
  virtual void keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags,
                           std::uintptr_t extra_info) = 0;
  virtual void mouse_event(std::uint32_t flags, std::uint32_t dx, std::uint32_t dy,
                           std::uint32_t data, std::uintptr_t extra_info) = 0;
};

struct ScreenArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The pointer and the screen.
class Pointer {
 public:
  virtual ~Pointer() = default;

  virtual int ScreenWidth() = 0;  // the primary screen, in pixels
  virtual int ScreenHeight() = 0;
  // The work area (without the taskbar) of the monitor that shows most of window, in pixels of
  // the virtual screen; the primary monitor's for none.
  virtual ScreenArea MonitorWorkArea(WindowHandle window) = 0;
  virtual bool GetCursorPos(std::int32_t& x, std::int32_t& y) = 0;
  virtual int ShowCursor(bool show) = 0;
  virtual bool SwapMouseButton(bool swap) = 0;
};

// WM_TIMER, which SetTimer's timers send.
inline constexpr unsigned kWmTimer = 0x0113;

// Time, in the system's millisecond tick count, which wraps after 49.7 days.
class Clock {
 public:
  virtual ~Clock() = default;

  virtual std::uint32_t GetTickCount() = 0;
  // The tick count of the latest input the system received, from anyone; false when unknown.
  virtual bool GetLastInputInfo(std::uint32_t& tick) = 0;
  // WM_TIMER with id in wparam to a hidden window every interval_ms, until KillTimer.
  virtual bool SetTimer(WindowHandle window, std::uintptr_t id, unsigned interval_ms) = 0;
  virtual bool KillTimer(WindowHandle window, std::uintptr_t id) = 0;
};

// Libraries, loaded by full path.
class Libraries {
 public:
  virtual ~Libraries() = default;

  virtual ModuleHandle LoadLibraryW(const std::filesystem::path& path) = 0;
  virtual void* GetProcAddress(ModuleHandle module, const char* name) = 0;
  virtual bool FreeLibrary(ModuleHandle module) = 0;
};

// The system: registry, version, where the program is.
class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // Keys are opened read-only; value "" asks only whether the key exists.
  virtual RegistryValue RegQueryValueExW(RegistryRoot root, std::u16string_view key,
                                         std::u16string_view value) = 0;
  // A text value, or none when the key or the value is missing or holds another type.
  std::optional<std::u16string> RegQueryString(RegistryRoot root, std::u16string_view key,
                                               std::u16string_view value) {
    RegistryValue read = RegQueryValueExW(root, key, value);
    if (read.kind != RegistryValue::Kind::Text) return std::nullopt;
    return std::move(read.text);
  }
  // Writes a text value of the current user's, the key made when missing; false on failure.
  virtual bool RegSetString(std::u16string_view key, std::u16string_view value,
                            std::u16string_view text) = 0;
  // Removes a value of the current user's; true when it is gone (or was never there).
  virtual bool RegDeleteValueW(std::u16string_view key, std::u16string_view value) = 0;
  // None when the call fails.
  virtual std::optional<OsVersion> GetVersionExW() = 0;
  // The folder of the running executable.
  virtual std::filesystem::path GetModuleFolder() = 0;
  // The user's own folder for programs' data (%APPDATA%); empty when there is none.
  virtual std::filesystem::path GetUserDataFolder() = 0;
  // Creates the named mutex, held until the process ends; false when it already existed.
  virtual bool CreateMutexW(std::u16string_view name) = 0;
};

// Files.
class Files {
 public:
  virtual ~Files() = default;

  // The names of the files (not folders) in folder that match pattern ("*.xml"), in the order
  // the file system lists them.
  virtual std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                                       std::u16string_view pattern) = 0;
  // True for an existing file that is not a folder.
  virtual bool FileExists(const std::filesystem::path& path) = 0;
  // The file's size and last write time (in the system's own units), which change when it is
  // written; none when it cannot be told.
  struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t write_time = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  virtual std::optional<FileStamp> GetFileStamp(const std::filesystem::path& path) = 0;
  // The whole file; none when it cannot be opened or read (LastErrorMessage says why).
  virtual std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) = 0;
  // A file to read in parts from its start, for one too large to copy whole first; none when
  // it cannot be opened (LastErrorMessage says why).
  virtual std::unique_ptr<std::istream> OpenFileToRead(const std::filesystem::path& path) = 0;
  // Creates or truncates a file for writing; 0 on failure.
  virtual FileHandle CreateFileW(const std::filesystem::path& path) = 0;
  virtual bool WriteFile(FileHandle file, std::string_view bytes) = 0;
  virtual bool FlushFileBuffers(FileHandle file) = 0;
  virtual bool CloseHandle(FileHandle file) = 0;
  // Renames from over to, replacing it, once the rename has reached the disk.
  virtual bool MoveFileExW(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual bool DeleteFileW(const std::filesystem::path& path) = 0;
  // Creates the folder (not its parents); true when it exists afterwards.
  virtual bool CreateDirectoryW(const std::filesystem::path& path) = 0;
  // The platform's text for the error of the last file call that failed.
  virtual std::string LastErrorMessage() = 0;
};

class Platform : public Keyboard,
                 public Windowing,
                 public Injection,
                 public Pointer,
                 public Clock,
                 public Libraries,
                 public SystemInfo,
                 public Files {};

// One of this program's own windows (the tray's, a menu, a message box, the keyboard picture):
// never one to type into.
inline bool IsOwnWindow(Windowing& platform, WindowHandle window) {
  return window != 0 && platform.GetWindowThreadProcessId(window) == platform.GetCurrentProcessId();
}

}  // namespace kavolt
