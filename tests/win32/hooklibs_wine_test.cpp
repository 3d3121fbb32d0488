// Bus.dll and Bird.dll for real, under Wine: keys and clicks made with xdotool (through the X
// server, as a keyboard and mouse would) reach the hook components' windows; the disable flag
// withholds keys from an EDIT control; the program's own injected keys pass unreported, other
// programs' are reported; the watchdog
// restarts hooks that timed out or were removed; stopping removes the hooks. Run by
// tests/wine/run.sh, which serves the xdotool requests. Every wait is for an event, with a limit
// generous enough for a busy machine; nothing asserts how long anything took.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/hook_records.h"
#include "hooks/hook_watchdog.h"
#include "hooks/key_hook_component.h"
#include "hooks/mouse_hook_component.h"
#include "platform/win32/win32_platform.h"
#include "tests/win32/xdo_client.h"

namespace kavolt {
namespace {

constexpr auto kPatience = std::chrono::seconds(30);

class RecordingErrors : public ErrorReporter {
 public:
  void ReportError(const std::string& message) override { messages.push_back(message); }
  std::vector<std::string> messages;
};

struct KeySeen {
  std::uint32_t vk;
  bool down;
  bool injected;
  char16_t key_char;
};

// The newest of two tick counts, across the wrap at 49.7 days.
std::uint32_t Newest(std::uint32_t a, std::uint32_t b) { return TickIsLater(a, b) ? a : b; }

std::uint32_t LastInputTick() {
  LASTINPUTINFO info{sizeof(info), 0};
  ::GetLastInputInfo(&info);
  return info.dwTime;
}

class HookLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_ = ::CreateWindowExW(0, L"STATIC", L"Kavolt hook test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    edit_ = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 300, 30,
                              main_, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(main_);
    ::SetFocus(edit_);

    key_hook_.SetUserHookMsg(platform_.RegisterWindowMessageW(u"keyhook_msg"));
    key_hook_.SetLowLevelHook(true);
    key_hook_.OnKey = [&](TObject&, TKeyStates states, TKeyNames names) { Record(states, names); };
    mouse_hook_.SetUserHookMsg(platform_.RegisterWindowMessageW(u"mousehook_msg"));
    mouse_hook_.OnMouse = [&](TObject&, TMouseStates states) {
      if (states.ButtonInfo != WM_MOUSEMOVE) clicks_.push_back(states);
    };
    ASSERT_TRUE(key_hook_.Start_KeyHook()) << "the keyboard hook starts";
    ASSERT_TRUE(mouse_hook_.Start_MouseHook()) << "the mouse hook starts";
  }

  void TearDown() override {
    watchdog_.reset();
    key_hook_.Stop_KeyHook();
    mouse_hook_.Stop_MouseHook();
    ::DestroyWindow(main_);
    EXPECT_TRUE(errors_.messages.empty())
        << "errors from hook callbacks: " << testing::PrintToString(errors_.messages);
  }

  void Record(const TKeyStates& states, const TKeyNames& names) {
    keys_.push_back({states.KeyInfo.vkCode, states.KeyDown, states.InjectedKey, names.KeyChar});
  }

  bool Type(const std::string& keys) { return xdo_.Run("type --delay 40 " + keys); }
  static bool WaitFor(const std::function<bool()>& condition) {
    return XdoClient::PumpUntil(condition, kPatience);
  }
  std::wstring EditText() const {
    wchar_t text[256] = {};
    ::GetWindowTextW(edit_, text, 256);
    return text;
  }

  // The watchdog as the program runs it over both hooks.
  void Watch() {
    watchdog_.emplace(
        platform_, [&] { return Newest(key_hook_.LastEventTime(), mouse_hook_.LastEventTime()); },
        [&] {
          ++restarts_;
          key_hook_.Stop_KeyHook();
          key_hook_.Start_KeyHook();
          mouse_hook_.Stop_MouseHook();
          mouse_hook_.Start_MouseHook();
        });
  }

  // Calls a hook library's export behind its component's back.
  bool CallExport(const wchar_t* library, const char* name) {
    auto function = reinterpret_cast<HookBool(KAVOLT_STDCALL*)()>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW((folder_ / library).c_str()), name)));
    return function && function();
  }

  Win32Platform platform_;
  RecordingErrors errors_;
  const std::filesystem::path folder_ = platform_.GetModuleFolder();
  HWND main_ = nullptr;
  HWND edit_ = nullptr;
  XdoClient xdo_{"Kavolt hook test"};
  TCPKeyHook key_hook_{platform_, errors_, folder_ / "Bus.dll"};
  TCPMouseHook mouse_hook_{platform_, errors_, folder_ / "Bird.dll"};
  std::vector<KeySeen> keys_;
  std::vector<TMouseStates> clicks_;
  std::optional<HookWatchdog> watchdog_;
  int restarts_ = 0;
};

TEST_F(HookLibrariesTest, TypedKeysAreReportedInOrderAndReachTheEditControl) {
  ASSERT_TRUE(Type("ab"));
  ASSERT_TRUE(WaitFor([&] { return EditText() == L"ab" && keys_.size() >= 4; }))
      << "edit control: " << testing::PrintToString(EditText()) << ", keys: " << keys_.size();
  ASSERT_EQ(keys_.size(), 4u) << "each key-down and key-up, once";
  EXPECT_TRUE(keys_[0].vk == 'A' && keys_[0].down && keys_[1].vk == 'A' && !keys_[1].down &&
              keys_[2].vk == 'B' && keys_[2].down && keys_[3].vk == 'B' && !keys_[3].down);
  EXPECT_EQ(keys_[0].key_char, u'a');
  EXPECT_FALSE(keys_[0].injected);
}

TEST_F(HookLibrariesTest, TheDisableFlagWithholdsKeysButStillReportsThem) {
  key_hook_.SetDisableKeyboard(true);
  ASSERT_TRUE(key_hook_.UpdateHook());
  ASSERT_TRUE(Type("cd"));
  ASSERT_TRUE(WaitFor([&] { return keys_.size() >= 4; })) << "keys: " << keys_.size();
  // What the hook withheld is decided before the key would reach the control; give the
  // control its messages and then look.
  key_hook_.SetDisableKeyboard(false);
  key_hook_.UpdateHook();
  ASSERT_TRUE(Type("e"));
  ASSERT_TRUE(WaitFor([&] { return !EditText().empty(); }));
  EXPECT_EQ(EditText(), L"e");
}

// The program's own keystrokes pass the disable flag unreported; another program's are reported
// as injected, since they may move the caret or type.
TEST_F(HookLibrariesTest, OurKeystrokesPassUnreportedAndOtherProgramsKeysAreReported) {
  key_hook_.SetDisableKeyboard(true);
  ASSERT_TRUE(key_hook_.UpdateHook());
  ASSERT_TRUE(xdo_.Run("sleep 0.1"));  // focuses the window in X
  platform_.SendInput(KeyboardInput{INPUT_KEYBOARD, 0, u'x', KEYEVENTF_UNICODE, 10, kOwnKeystroke});
  ASSERT_TRUE(WaitFor([&] { return EditText() == L"x"; }));
  EXPECT_TRUE(keys_.empty());
  key_hook_.SetDisableKeyboard(false);
  ASSERT_TRUE(key_hook_.UpdateHook());
  platform_.SendInput(KeyboardInput{INPUT_KEYBOARD, 0, u'y', KEYEVENTF_UNICODE, 10, 0});
  ASSERT_TRUE(WaitFor([&] { return EditText() == L"xy" && keys_.size() >= 1; }));
  EXPECT_TRUE(keys_[0].injected);
}

TEST_F(HookLibrariesTest, AClickReachesTheMouseHookWithTheWindowUnderThePointer) {
  ASSERT_TRUE(xdo_.Run("mousemove --window %1 40 20 click 1"));
  ASSERT_TRUE(WaitFor([&] { return clicks_.size() >= 2; })) << "clicks: " << clicks_.size();
  EXPECT_EQ(clicks_[0].ButtonInfo, static_cast<unsigned>(WM_LBUTTONDOWN));
  EXPECT_EQ(clicks_[1].ButtonInfo, static_cast<unsigned>(WM_LBUTTONUP));
  EXPECT_EQ(clicks_[0].ExtraInfo, 0u);
  EXPECT_NE(clicks_[0].Window, 0u);
}

// A handler that keeps the hook waiting past LowLevelHooksTimeout, for a key's press and its
// release. Windows 7 and later then drop the hook; Wine keeps it but passes each on without the
// hook's verdict. Either way the system has taken input in that no hook call followed, and the
// watchdog probes the hook: where it was dropped, the probe goes unanswered and the hooks are
// restarted; where it is still there (Wine), it answers and is left alone. Keys are reported
// again afterwards. The handler waits for each to have been passed on (the system's latest
// input moves), not for a length of time.
TEST_F(HookLibrariesTest, TheWatchdogProbesHooksThatTimedOutAndKeysComeBack) {
  Watch();
  int kept_waiting = 0, passed_on = 0;
  key_hook_.OnKey = [&](TObject&, TKeyStates states, TKeyNames names) {
    Record(states, names);
    if (kept_waiting == 2) return;
    ++kept_waiting;
    const std::uint32_t entered = LastInputTick();
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (LastInputTick() == entered && std::chrono::steady_clock::now() < end)
      ::Sleep(20);
    if (LastInputTick() != entered) ++passed_on;
  };
  ASSERT_TRUE(Type("h"));
  ASSERT_TRUE(WaitFor([&] { return kept_waiting == 2; })) << "hook calls: " << kept_waiting;
  ASSERT_EQ(passed_on, 2) << "the system did not pass the key on while the hook kept it waiting";
  ASSERT_TRUE(WaitFor([&] { return watchdog_->Probes() > 0; })) << "the hook was not probed";

  keys_.clear();
  ASSERT_TRUE(Type("i"));
  ASSERT_TRUE(WaitFor([&] { return keys_.size() >= 2; }))
      << "keys reported again: " << keys_.size();
  EXPECT_EQ(keys_[0].vk, static_cast<std::uint32_t>('I'));
  EXPECT_LE(restarts_, 1) << "restarted at most once";
}

// Removed behind the components' backs, as Windows removes a hook that timed out.
TEST_F(HookLibrariesTest, TheWatchdogRestartsHooksRemovedBehindTheComponentsBacks) {
  Watch();
  ASSERT_TRUE(CallExport(L"Bus.dll", "KeyboardHook_StopLL"));
  ASSERT_TRUE(CallExport(L"Bird.dll", "MouseHook_Stop"));
  ASSERT_TRUE(Type("j"));
  ASSERT_TRUE(WaitFor([&] { return restarts_ > 0; })) << "the hooks were not restarted";
  ASSERT_TRUE(WaitFor([&] { return EditText() == L"j"; }));
  EXPECT_TRUE(keys_.empty()) << "the unseen key went by untouched";

  ASSERT_TRUE(Type("k"));
  ASSERT_TRUE(WaitFor([&] { return keys_.size() >= 2; }))
      << "keys reported again: " << keys_.size();
  EXPECT_EQ(keys_[0].vk, static_cast<std::uint32_t>('K'));
  EXPECT_EQ(EditText(), L"jk");
  EXPECT_EQ(restarts_, 1) << "restarted once";
}

// The probe reaches our hook, which notes the call and swallows it: the edit control never
// sees it, and the handler is not told of it.
TEST_F(HookLibrariesTest, TheWatchdogsProbeIsHeardAndSwallowed) {
  ASSERT_TRUE(xdo_.Run("sleep 0.1"));  // focuses the window in X
  const std::uint32_t before = key_hook_.LastEventTime();
  ::Sleep(50);
  ::keybd_event(bus::kWatchdogProbeKey, 0, KEYEVENTF_KEYUP, bus::kWatchdogProbe);
  ASSERT_TRUE(WaitFor([&] { return key_hook_.LastEventTime() != before; }))
      << "the hook did not hear the probe";
  ASSERT_TRUE(Type("p"));
  ASSERT_TRUE(WaitFor([&] { return EditText() == L"p"; }));
  ASSERT_FALSE(keys_.empty());
  EXPECT_EQ(keys_[0].vk, static_cast<std::uint32_t>('P')) << "the probe was not reported";
}

// The mouse hook's own probe, a pointer move of no distance: heard, and reported to no one.
TEST_F(HookLibrariesTest, TheWatchdogsMouseProbeIsHeardAndSwallowed) {
  ASSERT_TRUE(xdo_.Run("sleep 0.1"));
  std::vector<std::uint32_t> moves;
  mouse_hook_.OnMouse = [&](TObject&, TMouseStates states) {
    if (states.ButtonInfo == WM_MOUSEMOVE) moves.push_back(states.ExtraInfo);
  };
  const std::uint32_t before = mouse_hook_.LastEventTime();
  ::Sleep(50);
  HookWatchdog::MouseProbe(platform_)();
  ASSERT_TRUE(WaitFor([&] { return mouse_hook_.LastEventTime() != before; }))
      << "the hook did not hear the probe";
  // A report would have come inside the same call of the hook procedure.
  EXPECT_TRUE(moves.empty()) << "the probe was reported";
}

TEST_F(HookLibrariesTest, StoppedHooksReportNothingAndLeaveKeysAlone) {
  ASSERT_TRUE(key_hook_.Stop_KeyHook());
  ASSERT_TRUE(mouse_hook_.Stop_MouseHook());
  ASSERT_TRUE(Type("g"));
  ASSERT_TRUE(xdo_.Run("mousemove --window %1 40 20 click 1"));
  ASSERT_TRUE(Type("h"));  // after the click: once it is shown, the click went by too
  ASSERT_TRUE(WaitFor([&] { return EditText() == L"gh"; }))
      << "edit control: " << testing::PrintToString(EditText());
  EXPECT_TRUE(keys_.empty());
  EXPECT_TRUE(clicks_.empty());
}

}  // namespace
}  // namespace kavolt
