// Prereq.exe: makes Kavolt Writer's next start find Indian-language support set up. Where
// Windows supports Indian scripts it marks this user's setup as done and records the system's
// language value (asking for elevation for the latter); where it does not, it opens the regional
// settings and says what to switch on (shell/prerequisites.cpp).
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <string_view>

#include "shell/prerequisites.h"

namespace {

constexpr wchar_t kCaption[] = L"Kavolt Writer";

bool WriteUserMarker() {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Kavolt\\Writer", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const wchar_t done[] = L"1";
  const bool written =
      ::RegSetValueExW(key, L"Locales", 0, REG_SZ, reinterpret_cast<const BYTE*>(done),
                       sizeof done) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return written;
}

LONG WriteSystemValue() {
  HKEY key = nullptr;
  LONG result = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                                  L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\LanguagePack",
                                  0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  const DWORD ready = 4;
  result = ::RegSetValueExW(key, L"INDIAN", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ready),
                            sizeof ready);
  ::RegCloseKey(key);
  return result;
}

// Runs this program again, elevated, to write only the system value; true when that worked.
bool WriteSystemValueElevated() {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  SHELLEXECUTEINFOW run{};
  run.cbSize = sizeof run;
  run.fMask = SEE_MASK_NOCLOSEPROCESS;
  run.lpVerb = L"runas";
  run.lpFile = self;
  run.lpParameters = L"/system";
  run.nShow = SW_HIDE;
  if (!::ShellExecuteExW(&run) || !run.hProcess) return false;
  ::WaitForSingleObject(run.hProcess, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(run.hProcess, &code);
  ::CloseHandle(run.hProcess);
  return code == 0;
}

// Windows as Prereq.exe sees it.
class WindowsPrerequisites : public kavolt::PrerequisiteSystem {
 public:
  ~WindowsPrerequisites() override {
    if (mutex_) ::CloseHandle(mutex_);
  }
  bool FirstCopy() override {
    mutex_ = ::CreateMutexW(nullptr, FALSE, L"Local\\KavoltWriterPrereq");
    return mutex_ && ::GetLastError() != ERROR_ALREADY_EXISTS;
  }
  bool IndianScriptsSupported() override {
    return ::IsValidLanguageGroup(LGRPID_INDIC, LGRPID_INSTALLED) != FALSE;
  }
  bool WriteUserMarker() override { return ::WriteUserMarker(); }
  bool WriteSystemValue() override {
    const LONG result = ::WriteSystemValue();
    return result == ERROR_SUCCESS || (result == ERROR_ACCESS_DENIED && WriteSystemValueElevated());
  }
  void OpenRegionalSettings() override {
    ::ShellExecuteW(nullptr, L"open", L"control.exe", L"intl.cpl,,1", nullptr, SW_SHOWNORMAL);
  }
  void ShowMessage(std::u16string_view text, bool warning) override {
    const std::wstring wide(text.begin(), text.end());
    ::MessageBoxW(nullptr, wide.c_str(), kCaption,
                  MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
  }

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  if (std::wstring(command_line) == L"/system") return WriteSystemValue() == ERROR_SUCCESS ? 0 : 1;
  WindowsPrerequisites system;
  return kavolt::RunPrerequisites(system);
}
