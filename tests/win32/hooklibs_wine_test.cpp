// Bus.dll and Bird.dll for real, under Wine: keys and clicks made with xdotool (through the X
// server, as a keyboard and mouse would) reach the hook components' windows; the disable flag
// withholds keys from an EDIT control; keys injected by programs pass unreported; the watchdog
// restarts hooks that were removed, and only those; stopping removes the hooks. Run by
// tests/wine/run.sh, which serves the xdotool requests.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/hook_records.h"
#include "hooks/cp_key_hook.h"
#include "hooks/cp_mouse_hook.h"
#include "hooks/hook_watchdog.h"
#include "platform/win32/win32_platform.h"
#include "tests/win32/xdo_client.h"

namespace kavolt {
namespace {

int failures = 0;

void Check(bool condition, const std::string& what) {
  std::printf("%s %s\n", condition ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!condition) ++failures;
}

class PrintingErrors : public ErrorReporter {
 public:
  void ReportError(const std::string& message) override {
    Check(false, "no error from a hook callback (" + message + ")");
  }
};

struct KeySeen {
  std::uint32_t vk;
  bool down;
  bool injected;
  char16_t key_char;
};

std::wstring EditText(HWND edit) {
  wchar_t text[256] = {};
  ::GetWindowTextW(edit, text, 256);
  return text;
}

int Run() {
  Win32Platform platform;
  PrintingErrors errors;
  const std::filesystem::path folder = platform.GetModuleFolder();

  HWND main = ::CreateWindowExW(0, L"STATIC", L"Kavolt hook test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 300, 30,
                                main, nullptr, nullptr, nullptr);
  ::SetForegroundWindow(main);
  ::SetFocus(edit);
  XdoClient xdo("Kavolt hook test");

  std::vector<KeySeen> keys;
  std::vector<TMouseStates> clicks;
  TCPKeyHook key_hook(platform, errors, folder / "Bus.dll");
  key_hook.SetUserHookMsg(platform.RegisterWindowMessageW(u"keyhook_msg"));
  key_hook.SetLowLevelHook(true);
  key_hook.OnKey = [&](TObject&, TKeyStates states, TKeyNames names) {
    keys.push_back({states.KeyInfo.vkCode, states.KeyDown, states.InjectedKey, names.KeyChar});
  };
  TCPMouseHook mouse_hook(platform, errors, folder / "Bird.dll");
  mouse_hook.SetUserHookMsg(platform.RegisterWindowMessageW(u"mousehook_msg"));
  mouse_hook.OnMouse = [&](TObject&, TMouseStates states) {
    if (states.ButtonInfo != WM_MOUSEMOVE) clicks.push_back(states);
  };

  Check(key_hook.Start_KeyHook(), "the keyboard hook starts");
  Check(mouse_hook.Start_MouseHook(), "the mouse hook starts");

  xdo.Run("type --delay 40 ab");
  xdo.PumpUntil([&] { return EditText(edit) == L"ab" && keys.size() >= 4; });
  Check(EditText(edit) == L"ab", "typed keys reach the edit control");
  Check(keys.size() == 4,
        "each key-down and key-up is reported (" + std::to_string(keys.size()) + ")");
  if (keys.size() == 4) {
    Check(keys[0].vk == 'A' && keys[0].down && keys[1].vk == 'A' && !keys[1].down &&
              keys[2].vk == 'B' && keys[2].down && keys[3].vk == 'B' && !keys[3].down,
          "with their keys and directions in order");
    Check(keys[0].key_char == u'a' && !keys[0].injected, "translated, and not marked injected");
  }

  keys.clear();
  key_hook.SetDisableKeyboard(true);
  Check(key_hook.UpdateHook(), "the disable flag reaches the running hook");
  xdo.Run("type --delay 40 cd");
  xdo.PumpUntil([&] { return keys.size() >= 4; });
  Check(keys.size() == 4, "withheld keys are still reported");
  Check(EditText(edit) == L"ab", "but withheld from the edit control");

  keys.clear();
  platform.SendInput(KeyboardInput{INPUT_KEYBOARD, 0, u'x', KEYEVENTF_UNICODE, 10, 0});
  xdo.PumpUntil([&] { return EditText(edit) == L"abx"; });
  Check(EditText(edit) == L"abx", "injected keys pass the disable flag");
  Check(keys.empty(), "and are not reported");

  key_hook.SetDisableKeyboard(false);
  key_hook.UpdateHook();
  xdo.Run("mousemove --window %1 40 20 click 1");
  xdo.PumpUntil([&] { return clicks.size() >= 2; });
  Check(clicks.size() >= 2 && clicks[0].ButtonInfo == WM_LBUTTONDOWN &&
            clicks[1].ButtonInfo == WM_LBUTTONUP,
        "a click reaches the mouse hook component");
  if (!clicks.empty()) {
    Check(clicks[0].ExtraInfo == 0 && clicks[0].Window != 0, "with the window under the pointer");
  }

  // The watchdog, as the program runs it over both hooks; a fresh one for each case, so that
  // the spacing of its restarts does not carry over.
  int restarts = 0;
  std::optional<HookWatchdog> watchdog;
  auto watch = [&] {
    watchdog.reset();
    restarts = 0;
    watchdog.emplace(
        platform,
        [&] {
          const std::uint32_t key = key_hook.LastEventTime(), mouse = mouse_hook.LastEventTime();
          return static_cast<std::int32_t>(mouse - key) > 0 ? mouse : key;
        },
        [&] {
          ++restarts;
          key_hook.Stop_KeyHook();
          key_hook.Start_KeyHook();
          mouse_hook.Stop_MouseHook();
          mouse_hook.Start_MouseHook();
        });
  };
  watch();
  // A handler that keeps the hook waiting past LowLevelHooksTimeout once. Windows 7 and later
  // then drop the hook; Wine keeps it but passes the key's release on without it. Either way
  // input goes by unseen, and the watchdog restarts the hooks.
  keys.clear();
  bool slept = false;
  key_hook.OnKey = [&](TObject&, TKeyStates states, TKeyNames names) {
    keys.push_back({states.KeyInfo.vkCode, states.KeyDown, states.InjectedKey, names.KeyChar});
    if (!std::exchange(slept, true)) ::Sleep(2500);
  };
  xdo.Run("type --delay 40 h");
  const DWORD returned = ::GetTickCount();
  Check(xdo.PumpUntil([&] { return restarts > 0; }, std::chrono::seconds(3)),
        "a hook that timed out once is restarted");
  Check(::GetTickCount() - returned <= 1500, "within about a second");
  keys.clear();
  xdo.Run("type --delay 40 i");
  xdo.PumpUntil([&] { return keys.size() >= 2; });
  Check(keys.size() == 2 && keys[0].vk == 'I', "and reports keys again");

  // Removed behind the components' backs, as Windows removes a hook that timed out.
  auto remove = [&](const wchar_t* library, const char* stop) {
    auto function = reinterpret_cast<HookBool(KAVOLT_STDCALL*)()>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW((folder / library).c_str()), stop)));
    return function && function();
  };
  Check(remove(L"Bus.dll", "KeyboardHook_StopLL") && remove(L"Bird.dll", "MouseHook_Stop"),
        "the hooks are removed without the components knowing");
  keys.clear();
  watch();
  ::SetFocus(edit);
  xdo.Run("type --delay 40 j");
  const DWORD typed = ::GetTickCount();
  Check(xdo.PumpUntil([&] { return restarts > 0; }, std::chrono::seconds(3)),
        "the watchdog restarts the removed hooks");
  const DWORD took = ::GetTickCount() - typed;
  Check(took <= 1500, "within about a second of the unseen key (" + std::to_string(took) + " ms)");
  Check(keys.empty() && EditText(edit) == L"abxhij", "the unseen key went by untouched");
  xdo.Run("type --delay 40 k");
  xdo.PumpUntil([&] { return keys.size() >= 2; });
  Check(keys.size() == 2 && keys[0].vk == 'K', "and the restarted hook reports keys again");
  xdo.PumpUntil([] { return false; }, std::chrono::milliseconds(1000));
  Check(restarts == 1, "once (" + std::to_string(restarts) + ")");

  keys.clear();
  clicks.clear();
  Check(key_hook.Stop_KeyHook(), "the keyboard hook stops");
  Check(mouse_hook.Stop_MouseHook(), "the mouse hook stops");
  ::SetFocus(edit);
  xdo.Run("type --delay 40 g");
  xdo.Run("click 1");
  xdo.PumpUntil([&] { return EditText(edit) == L"abxhijkg"; });
  Check(keys.empty() && clicks.empty(), "nothing is reported after stopping");
  Check(EditText(edit) == L"abxhijkg", "and keys reach the edit control untouched");

  ::DestroyWindow(main);
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kavolt

int main() { return kavolt::Run(); }
