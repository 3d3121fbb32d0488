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

  bool SetForegroundWindow(WindowHandle window) override;
  int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                  unsigned type) override;

  unsigned SendInput(const KeyboardInput& input) override;

  std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                               std::u16string_view pattern) override;
  bool FileExists(const std::filesystem::path& path) override;
  FileHandle CreateFileW(const std::filesystem::path& path) override;
  bool WriteFile(FileHandle file, std::string_view bytes) override;
  bool FlushFileBuffers(FileHandle file) override;
  bool CloseHandle(FileHandle file) override;
  bool MoveFileExW(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool DeleteFileW(const std::filesystem::path& path) override;
  std::string LastErrorMessage() override;
};

}  // namespace kavolt
