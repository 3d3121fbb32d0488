// Bus.dll and Bird.dll for real, under Wine: keys and clicks made with xdotool (through the X
// server, as a keyboard and mouse would) reach the hook components' windows; the disable flag
// withholds keys from an EDIT control; keys injected by programs pass unreported; stopping
// removes the hooks. Run by tests/wine/run.sh, which serves the xdotool requests.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/hook_records.h"
#include "hooks/cp_key_hook.h"
#include "hooks/cp_mouse_hook.h"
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

  keys.clear();
  clicks.clear();
  Check(key_hook.Stop_KeyHook(), "the keyboard hook stops");
  Check(mouse_hook.Stop_MouseHook(), "the mouse hook stops");
  ::SetFocus(edit);
  xdo.Run("type --delay 40 g");
  xdo.Run("click 1");
  xdo.PumpUntil([&] { return EditText(edit) == L"abxg"; });
  Check(keys.empty() && clicks.empty(), "nothing is reported after stopping");
  Check(EditText(edit) == L"abxg", "and keys reach the edit control untouched");

  ::DestroyWindow(main);
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace kavolt

int main() { return kavolt::Run(); }
