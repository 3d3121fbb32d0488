// KavoltWriter.exe: the splash while starting, then the tray icon and the hooks until Exit.
#include <ole2.h>
#include <windows.h>

#include <cstdio>

#include "engine/utf.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_errors.h"
#include "shell/keyboard_picture_form.h"
#include "shell/main_form.h"
#include "shell/single_instance.h"
#include "shell/win32/win32_shell.h"
#include "ui_model/application.h"

namespace {

// The system's callback carries no pointer of ours, so it finds the form here. Non-null only from
// just before the foreground hook is set until just after it is removed.
kavolt::TForm1* g_form = nullptr;

void CALLBACK ForegroundChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD,
                                DWORD) {
  if (g_form == nullptr || object != OBJID_WINDOW) return;
  kavolt::TForm1* form = g_form;
  kavolt::win32::GuardWindowProcedure(
      [&] {
        form->ForegroundChanged(reinterpret_cast<kavolt::WindowHandle>(window));
        return LRESULT{0};
      },
      0);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ::OleInitialize(nullptr);
  using namespace kavolt;
  // KAVOLT_TRACE=<file>: what the program told the user, and its tray icon's state. Only a
  // build made for testing (KAVOLT_KEY_TRACE) adds a line per key event: the shipped program
  // writes no key anywhere.
  struct TracingPlatform : Win32Platform {
    std::FILE* trace = nullptr;
    int MessageBoxW(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                    unsigned type) override {
      if (trace) {
        std::fprintf(trace, "message box: %s\n", Utf16ToUtf8(text).c_str());
        std::fflush(trace);
      }
      return Win32Platform::MessageBoxW(owner, text, caption, type);
    }
  } platform;
  // Before the trace is opened: a second copy must not empty the first one's, only say why it
  // left.
  if (!FirstCopyInSession(platform)) {
    if (const wchar_t* path = ::_wgetenv(L"KAVOLT_TRACE")) {
      if (std::FILE* trace = ::_wfopen(path, L"ab")) {
        std::fputs("not started: another copy runs in this session\n", trace);
        std::fclose(trace);
      }
    }
    ::OleUninitialize();
    return 0;
  }
  std::FILE* trace = nullptr;
  if (const wchar_t* path = ::_wgetenv(L"KAVOLT_TRACE")) {
    // Emptied, then written at its end: a second copy's line goes after this one's lines, not
    // under the next of them.
    if (std::FILE* emptied = ::_wfopen(path, L"wb")) std::fclose(emptied);
    trace = ::_wfopen(path, L"ab");
  }
  platform.trace = trace;
  win32::SplashWindow splash;
  splash.Show();

  TApplication application(platform);
  application.Title = u"Kavolt Writer";
  win32::SetWindowErrorHandler(
      [&application](const std::string& message) { application.ShowException(message); });
  win32::KeyboardPictureWindow keyboard_window;
  TForm5 form5(platform, keyboard_window);
  form5.TntFormCreate();
  keyboard_window.OnDragStart = [&form5](int x, int y) { form5.StartDrag(x, y); };
  keyboard_window.OnDragTo = [&form5](int x, int y) { form5.DragTo(x, y); };
  keyboard_window.OnDragEnd = [&form5] { form5.EndDrag(); };
  win32::Shell shell(splash);
  {
    TForm1 form1(platform, application, form5, shell, platform.GetModuleFolder());
    win32::TrayRenderer tray(form1.TntTrayIcon1, application);
    application.Handle = reinterpret_cast<WindowHandle>(tray.Handle());
    win32::CandidateWindowRenderer candidates;
    form1.SetCandidateWindow(&candidates);
    form1.CandidateWindowHandle = reinterpret_cast<WindowHandle>(candidates.Handle());
    candidates.OnPick = [&form1](std::size_t i) { form1.TakeCandidate(i); };
    // Each program's state and layout come back when it comes to the front: told from the
    // message loop, never from a hook.
    g_form = &form1;
    HWINEVENTHOOK foreground_hook =
        ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                          ForegroundChanged, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (trace) {
      candidates.OnShown = [&](const ScreenRect& window, const ScreenRect& anchor) {
        std::fprintf(trace, "candidates: window %d %d %d %d, caret %d %d %d %d\n", window.left,
                     window.top, window.right, window.bottom, anchor.left, anchor.top, anchor.right,
                     anchor.bottom);
        std::fflush(trace);
      };
    }
    if (trace) {
      auto show = form1.TntTrayIcon1.OnChange;
      form1.TntTrayIcon1.OnChange = [&, show] {
        if (show) show();
        const bool on = form1.TntTrayIcon1.Picture() == TrayPicture::KeymapOn;
        std::fprintf(trace, "tray icon: keymap %s\n", on ? "on" : "off");
        std::fflush(trace);
      };
    }
    if (trace) {
      form1.OnWindowInFront = [&](WindowHandle window) {
        std::fprintf(trace, "window in front: %s\n",
                     Utf16ToUtf8(platform.GetClassNameW(window, 256)).c_str());
        std::fflush(trace);
      };
    }
    if (trace) {
      form1.OnFocusReport = [&](WindowHandle control, bool password, bool empty) {
        std::fprintf(trace, "focus reported: %s%s%s\n",
                     Utf16ToUtf8(platform.GetClassNameW(control, 256)).c_str(),
                     password ? ", hides what is typed" : "", empty ? ", holds no text" : "");
        std::fflush(trace);
      };
    }
    form1.FormCreate();
    splash.Hide();
    if (trace) {
      std::fprintf(trace, "started\n");
      std::fflush(trace);
    }
#ifdef KAVOLT_KEY_TRACE
    if (trace && form1.KeyHook) {
      auto handler = form1.KeyHook->OnKey;
      form1.KeyHook->OnKey = [&, handler](TObject& sender, TKeyStates states, TKeyNames names) {
        handler(sender, states, names);
        std::fprintf(trace, "vk=%u down=%d char=%u on=%d block=%d table=%d cfstr=%s curtext=%s\n",
                     states.KeyInfo.vkCode, states.KeyDown, names.KeyChar, form1.engine.KeymapOn(),
                     form1.DisableKeyboard(), form1.engine.TableCount(),
                     Utf16ToUtf8(form1.engine.composition().cfstr).c_str(),
                     form1.engine.composition().curtext.str().c_str());
        std::fflush(trace);
      };
    }
#endif

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (foreground_hook) ::UnhookWinEvent(foreground_hook);
    g_form = nullptr;
    // Hooks stopped and the icon removed while the tray still shows it.
    form1.FormDestroy();
    form1.SetCandidateWindow(nullptr);
  }
  win32::SetWindowErrorHandler(nullptr);  // the application object goes before the splash
  ::OleUninitialize();
  return 0;
}
