// The seam between portable code and Windows. Portable code receives a Platform& and calls the
// Windows operations it needs through it, with portable types; platform/win32 passes them
// through to the real functions, and tests script a fake that records every call.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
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

class Platform {
 public:
  virtual ~Platform() = default;

  // Keyboard state. GetKeyState's low bit is the toggle, its high bit (sign) means held down.
  virtual std::int16_t GetKeyState(int virtual_key) = 0;
  // Fills state with the key state the user sees now (not a stale per-thread copy).
  virtual bool GetKeyboardState(KeyboardState& state) = 0;
  virtual unsigned MapVirtualKeyW(unsigned code, unsigned map_type) = 0;
  // Translates a key under the active layout into at most two characters; returns the count,
  // 0, or a negative number for a dead key.
  virtual int ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                      std::array<char16_t, 2>& chars, unsigned flags) = 0;

  // Windows.
  virtual WindowHandle GetForegroundWindow() = 0;
  // Copies at most capacity - 1 characters of the class name; empty on failure.
  virtual std::u16string GetClassNameW(WindowHandle window, int capacity) = 0;
  // Copies at most capacity - 1 characters of the window text; empty on failure.
  virtual std::u16string GetWindowTextW(WindowHandle window, int capacity) = 0;

  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  virtual int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                          unsigned type) = 0;

  // Injects one keyboard record; returns the number of records inserted.
  virtual unsigned SendInput(const KeyboardInput& input) = 0;

  // Files. The names of the files (not folders) in folder that match pattern ("*.xml"), in
  // the order the file system lists them.
  virtual std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                                       std::u16string_view pattern) = 0;
  // True for an existing file that is not a folder.
  virtual bool FileExists(const std::filesystem::path& path) = 0;
  // Creates or truncates a file for writing; 0 on failure.
  virtual FileHandle CreateFileW(const std::filesystem::path& path) = 0;
  virtual bool WriteFile(FileHandle file, std::string_view bytes) = 0;
  virtual bool FlushFileBuffers(FileHandle file) = 0;
  virtual bool CloseHandle(FileHandle file) = 0;
  // Renames from over to, replacing it, once the rename has reached the disk.
  virtual bool MoveFileExW(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual bool DeleteFileW(const std::filesystem::path& path) = 0;
  // The platform's text for the error of the last call that failed.
  virtual std::string LastErrorMessage() = 0;
};

}  // namespace kavolt
