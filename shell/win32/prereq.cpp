// Prereq.exe: the least installer that makes Kavolt Writer's next start find Indian-language
// support set up: it marks this user's setup as done and records the system's language value
// (asking for elevation for the latter), then says what it did.
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  if (std::wstring(command_line) == L"/system") return WriteSystemValue() == ERROR_SUCCESS ? 0 : 1;

  const bool user = WriteUserMarker();
  LONG system = WriteSystemValue();
  const bool system_done =
      system == ERROR_SUCCESS || (system == ERROR_ACCESS_DENIED && WriteSystemValueElevated());
  std::wstring report;
  report += user ? L"Kavolt Writer is set up for Indian languages for this user.\n"
                 : L"The setup for this user could not be recorded.\n";
  report += system_done ? L"Indian-language support is recorded as ready on this computer."
                        : L"Indian-language support could not be recorded for this computer: "
                          L"run Prereq.exe as an administrator.";
  ::MessageBoxW(nullptr, report.c_str(), kCaption,
                MB_OK | (user && system_done ? MB_ICONINFORMATION : MB_ICONWARNING));
  return user && system_done ? 0 : 1;
}
