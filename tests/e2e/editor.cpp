// The end-to-end tests' editor: a top-level window with an EDIT control, of the window class and
// title given on the command line, that writes its text (UTF-16) to a file once it changed.
//   e2e_editor.exe CLASS TITLE FILE
// and, to ask another program's window to close: e2e_editor.exe --close CLASS; to bring one to
// the front, as Alt+Tab does: e2e_editor.exe --front CLASS; to tell whether a named mutex
// exists (status 0) or not (1): e2e_editor.exe --mutex-exists NAME
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HWND g_window = nullptr;
HWND g_edit = nullptr;
std::wstring g_file;

// A write that failed is told in "<file>.errors", one line each, so that a test waiting for the
// text can say why it never came; the write is tried again shortly.
constexpr UINT_PTR kWriteAgain = 2;
void WriteFailed(const wchar_t* step, DWORD error) {
  char line[160];
  const int length = std::snprintf(line, sizeof line, "%ls failed: error %lu\n", step,
                                   static_cast<unsigned long>(error));
  const std::wstring name = g_file + L".errors";
  HANDLE file = ::CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    ::WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    ::CloseHandle(file);
  }
  ::SetTimer(g_window, kWriteAgain, 100, nullptr);
}

// Beside the text, in "<file>.caret": the caret's screen rectangle and the edit control's, as
// "caret LEFT TOP RIGHT BOTTOM" and "editor LEFT TOP RIGHT BOTTOM" lines, so that a test can
// tell where a window shown at the caret should be.
void ReportCaret() {
  POINT caret{};
  if (!::GetCaretPos(&caret)) return;
  ::ClientToScreen(g_edit, &caret);
  HDC dc = ::GetDC(g_edit);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(g_edit, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(g_edit, dc);
  RECT edit{};
  ::GetWindowRect(g_edit, &edit);
  char text[200];
  const int length = std::snprintf(
      text, sizeof text, "caret %ld %ld %ld %ld\neditor %ld %ld %ld %ld\n", caret.x, caret.y,
      caret.x + 1, caret.y + metrics.tmHeight, edit.left, edit.top, edit.right, edit.bottom);
  const std::wstring name = g_file + L".caret";
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
  ::CloseHandle(file);
}

void Report() {
  const int length = ::GetWindowTextLengthW(g_edit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(g_edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  // Written aside and renamed, so a reader never sees half a text.
  const std::wstring temporary = g_file + L".tmp";
  HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return WriteFailed(L"creating the text file", ::GetLastError());
  DWORD written = 0;
  const bool wrote = ::WriteFile(
      file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  const DWORD write_error = ::GetLastError();
  ::CloseHandle(file);
  if (!wrote) return WriteFailed(L"writing the text file", write_error);
  if (!::MoveFileExW(temporary.c_str(), g_file.c_str(), MOVEFILE_REPLACE_EXISTING))
    return WriteFailed(L"renaming the text file", ::GetLastError());
  ReportCaret();
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Written once the text has been still for a moment: writing it at every change would
      // make a long burst of keys wait on the file.
      if (HIWORD(wparam) == EN_CHANGE) ::SetTimer(window, 1, 50, nullptr);
      return 0;
    case WM_TIMER:
      ::KillTimer(window, wparam);
      Report();
      return 0;
    case WM_SETFOCUS:
      ::SetFocus(g_edit);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (count == 3 && std::wstring(arguments[1]) == L"--mutex-exists") {
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, arguments[2]);
    if (!mutex) return 1;
    ::CloseHandle(mutex);
    return 0;
  }
  if (count == 3 && std::wstring(arguments[1]) == L"--close") {
    HWND window = ::FindWindowW(arguments[2], nullptr);
    return window && ::PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  // As another program would (a remap, a text expander): a key by its virtual-key code in hex,
  // or text, sent with SendInput to the window in front.
  if (count == 3 && std::wstring(arguments[1]) == L"--send-key") {
    const auto key = static_cast<WORD>(std::wcstoul(arguments[2], nullptr, 16));
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, inputs, sizeof(INPUT)) == 2 ? 0 : 1;
  }
  if (count == 3 && std::wstring(arguments[1]) == L"--send-text") {
    for (const wchar_t* c = arguments[2]; *c; ++c) {
      INPUT inputs[2] = {};
      inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
      inputs[0].ki.wScan = inputs[1].ki.wScan = *c;
      inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
      inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
      if (::SendInput(2, inputs, sizeof(INPUT)) != 2) return 1;
    }
    return 0;
  }
  if (count == 3 && std::wstring(arguments[1]) == L"--front") {
    HWND window = ::FindWindowW(arguments[2], nullptr);
    return window && ::SetForegroundWindow(window) ? 0 : 1;
  }
  // CLASS TITLE FILE [--password]: the last for an edit control that hides what is typed.
  const bool password = count == 5 && std::wstring(arguments[4]) == L"--password";
  if (count != 4 && !password) return 2;
  g_file = arguments[3];
  WNDCLASSW description{};
  description.lpfnWndProc = Procedure;
  description.hInstance = instance;
  description.lpszClassName = arguments[1];
  description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ::RegisterClassW(&description);
  HWND window = ::CreateWindowExW(0, arguments[1], arguments[2], WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  200, 250, 600, 300, nullptr, nullptr, instance, nullptr);
  g_window = window;
  const DWORD style = password ? WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL
                               : WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  g_edit = ::CreateWindowExW(0, L"EDIT", L"", style, 0, 0, 580, password ? 30 : 260, window,
                             nullptr, instance, nullptr);
  ::SendMessageW(g_edit, EM_SETLIMITTEXT, 0, 0);
  Report();
  ::SetForegroundWindow(window);
  ::SetFocus(g_edit);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return 0;
}
