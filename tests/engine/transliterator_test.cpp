#include "engine/transliterator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

#include "engine/typing_targets.h"
#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "simulation/key_driver.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using testing::Ascii;
using ::testing::ElementsAre;
using Calls = std::vector<std::pair<std::string, std::string>>;

constexpr WindowHandle kEditor = 0x100;
constexpr WindowHandle kOwn = 0x200;

// k kh ksh s sa a: enough to show every way a composition can move.
KeymapTable ExampleKeymap() {
  return KeymapTable({{u"k", "0915"},
                      {u"kh", "0916"},
                      {u"ksh", "0915094D0937"},
                      {u"s", "0938"},
                      {u"sa", "0938"},
                      {u"a", "0905"}},
                     u"0439");
}

// A key that reaches the application as itself and changes no text.
KeyResult PassedUntouched(bool keymap_on) {
  return {false, std::nullopt, keymap_on, false, {}, false};
}

class TransliteratorTest : public ::testing::Test {
 protected:
  TransliteratorTest() {
    engine.MakeActive(ExampleKeymap());
    engine.OwnWindow = kOwn;
    platform.SetForeground(kEditor);
    platform.SetToggled(vk::kScroll, true);
  }

  // The latest key event's result.
  const KeyResult& Last() const { return results.back(); }
  // What an h typed now, with the light on, makes: kh while the composition holds k
  // (kEditsToKh), nothing once it has ended (h begins no Input).
  std::pair<std::string, std::string> WhatHMakes() {
    platform.SetToggled(vk::kScroll, true);
    results.clear();
    keys.Type("h");
    const Calls edits = Edits();
    return edits.empty() ? std::pair<std::string, std::string>{"none", "none"} : edits.back();
  }
  static inline const std::pair<std::string, std::string> kEditsToKh{"0915", "0916"};
  static inline const std::pair<std::string, std::string> kEndedBefore{"", ""};
  // The edits of the key events since results was cleared, as (before, after), in order.
  Calls Edits() const {
    Calls edits;
    for (const KeyResult& result : results) {
      if (result.edit) edits.emplace_back(result.edit->before, result.edit->after);
    }
    return edits;
  }

  testing::FakePlatform platform;
  Transliterator engine{platform};
  std::vector<KeyResult> results;  // of every key event, in order
  // The results applied, as the program applies them.
  testing::FakeKeyBlocker hook;
  testing::FakeTray tray;
  testing::RecordingOutput output;
  KeyResultApplier applier{hook, tray, output};
  KeyDriver keys{
      platform,
      [this](TObject& sender, TKeyStates states, TKeyNames names) {
        results.push_back(engine.OnKeyPressed(sender, states, names));
        applier.Apply(results.back());
      },
      [this](TObject& sender, TMouseStates states) { engine.OnMouseEvent(sender, states); }};
};

struct CompositionCase {
  const char* keys;
  Calls calls;  // the results' edits (before, after), in order
  // What an h typed next makes of the composition left: kh while it holds k, ksh while it ends
  // in ks, nothing (h begins no Input) once it has ended or holds anything else.
  std::pair<std::string, std::string> then_h;
};

TEST_F(TransliteratorTest, KeySequencesMoveTheCompositionAndTheOutput) {
  const CompositionCase cases[] = {
      // exact match
      {"k", {{"", "0915"}}, {"0915", "0916"}},
      {"kh", {{"", "0915"}, {"0915", "0916"}}, {"", ""}},
      // growing prefix, then exact: only the changed tail is erased
      {"ks", {{"", "0915"}, {"0915", "09150938"}}, {"09150938", "0915094D0937"}},
      {"ksh", {{"", "0915"}, {"0915", "09150938"}, {"09150938", "0915094D0937"}}, {"", ""}},
      // tail restart: sa replaces s alone, k stays on screen
      {"ksa", {{"", "0915"}, {"0915", "09150938"}, {"0938", "0938"}}, {"", ""}},
      {"kha", {{"", "0915"}, {"0915", "0916"}, {"", "0905"}}, {"", ""}},
      {"kk", {{"", "0915"}, {"", "0915"}}, {"0915", "0916"}},
      // a space restarts and types itself
      {"k ", {{"", "0915"}, {"", "0020"}}, {"", ""}},
      // Enter: a composition of a lone return types nothing
      {"k{Enter}", {{"", "0915"}}, {"", ""}},
      // a character that begins no Input: fresh restart, nothing typed
      {"q", {{"", ""}}, {"", ""}},
      {"qk", {{"", ""}, {"", "0915"}}, {"0915", "0916"}},
      {"K", {{"", ""}}, {"", ""}},  // case matters
      // keys that neither type nor change the text leave the composition alone
      {"k{Shift}{CapsLock}{CapsLock}", {{"", "0915"}}, {"0915", "0916"}},
      // a shortcut may undo, paste or switch windows: it ends the composition
      {"k{Alt+k}", {{"", "0915"}}, {"", ""}},
      {"k{Ctrl+k}", {{"", "0915"}}, {"", ""}},
      {"k{Ctrl+Space}", {{"", "0915"}}, {"", ""}},  // a shortcut, not a space
      {"k{Ctrl+z}h", {{"", "0915"}, {"", ""}}, {"", ""}},
      {"k{Alt+Tab}h", {{"", "0915"}, {"", ""}}, {"", ""}},
      {"k{Ctrl}", {{"", "0915"}}, {"", ""}},
      {"k{Shift+Ins}", {{"", "0915"}}, {"", ""}},  // pastes
      // breaks end it
      {"k{Left}", {{"", "0915"}}, {"", ""}},
      {"k{BKSP}", {{"", "0915"}}, {"", ""}},
      {"k{Click}h", {{"", "0915"}, {"", ""}}, {"", ""}},
      {"k{Wheel}", {{"", "0915"}}, {"", ""}},
      {"ks{F5}h", {{"", "0915"}, {"0915", "09150938"}, {"", ""}}, {"", ""}},
  };
  for (const CompositionCase& c : cases) {
    SCOPED_TRACE(c.keys);
    engine.setallnull();
    results.clear();
    output.calls.clear();
    keys.Type(c.keys);
    EXPECT_EQ(Edits(), c.calls);
    EXPECT_EQ(output.calls, c.calls);  // applied as they came
    results.clear();
    keys.Type("h");
    ASSERT_EQ(Edits().size(), 1u);
    EXPECT_EQ(Edits().back(), c.then_h);
  }
}

struct VerdictCase {
  const char* keys;
  bool blocked;  // the last key event's result withholds it
};

TEST_F(TransliteratorTest, TheHookWithholdsExactlyThePrintableKeysItTypes) {
  const VerdictCase cases[] = {
      {"k", true},
      {"q", true},
      {" ", true},
      {"{Enter}", false},
      {"k{Left}", false},
      {"k{Alt+k}", false},
      {"k{Ctrl+k}", false},
      {"k{BKSP}", false},
      {"k{Tab}", false},
      {"k{F1}", false},
      // Windows' own shortcuts, the Win key still held: never withheld
      {"{Win down}{Space down}", false},
      {"{Win down}{v down}", false},
      {"{Win down}{. down}", false},
      {"{Win down}{Shift down}{s down}", false},
      {"{Win down}{l down}", false},
      {"k{Shift}", false},
      {"k{Ctrl+Space}", false},
      {"{Ctrl+Space}", false},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.keys);
    keys.Type(c.keys);
    EXPECT_EQ(Last().withhold, c.blocked);
    // The user lets go of what is still held (the generic modifiers go with their sides).
    for (std::uint16_t key = 1; key < 256; ++key) {
      const bool generic = key == vk::kShift || key == vk::kControl || key == vk::kMenu;
      if (!generic && (platform.KeyStateByte(key) & 0x80)) keys.KeyUp(key);
    }
  }
}

// Applying the results: a running hook is told only when the verdict changes.
TEST_F(TransliteratorTest, TheHookHearsOnlyChangesOfTheVerdict) {
  keys.Type("kha{Left}");
  // k down/up, h, a: blocked from the first key-down; Left down and up: released once.
  EXPECT_THAT(hook.assigned, ElementsAre(true, false));
  EXPECT_THAT(hook.updates, ElementsAre(true, false));
}

TEST_F(TransliteratorTest, AKeyDownAsksThePlatformInThisOrder) {
  // The editor is the target already: its class is not asked again, nor whether the control
  // with the focus is a password field until the focus moves.
  keys.Type("a");
  platform.ClearRecords();
  keys.KeyDown('K');
  EXPECT_THAT(
      platform.calls(),
      ElementsAre("GetKeyState(19)", "GetKeyState(145)", "GetAsyncKeyState(91)",
                  "GetAsyncKeyState(92)", "GetForegroundWindow()", "GetFocusedControl(0x100)",
                  "GetKeyboardState()", "MapVirtualKeyW(75,0)", "ToAscii(75,37,0)"));
  platform.ClearRecords();
  keys.KeyUp('K');  // a key-up is judged but not translated
  EXPECT_THAT(platform.calls(), ElementsAre("GetKeyState(19)", "GetKeyState(145)",
                                            "GetAsyncKeyState(91)", "GetAsyncKeyState(92)",
                                            "GetForegroundWindow()", "GetFocusedControl(0x100)"));
}

// In a password field, an edit control that hides its text or an element that tells
// accessibility tools it is one (a browser's password box), every key passes as typed and the
// tray shows the keymap off; whether the control is an edit control with hidden text is asked
// only when the focus moves.
TEST_F(TransliteratorTest, NothingIsTransliteratedInAPasswordField) {
  constexpr WindowHandle kName = 0x101, kPassword = 0x102;
  platform.SetPasswordEdit(kPassword, true);
  platform.SetFocusedControl(kEditor, kName);
  keys.Type("k");
  ASSERT_TRUE(Last().edit || results[results.size() - 2].edit);
  platform.SetFocusedControl(kEditor, kPassword);
  results.clear();
  keys.Type("kha{Shift+S}a1");
  for (const KeyResult& result : results) {
    EXPECT_EQ(result, PassedUntouched(false));
  }
  EXPECT_TRUE(engine.PasswordInFront());
  EXPECT_EQ(platform.CallsNamed("IsPasswordEdit").size(), 2u);  // once for each control

  platform.SetFocusedControl(kEditor, kName);
  results.clear();
  keys.Type("k");
  EXPECT_TRUE(results.front().edit);
  EXPECT_TRUE(results.front().keymap_on);
  // A browser's password box: the same control, told of by the system's watch.
  engine.PasswordFocus(kName, true);
  results.clear();
  keys.Type("ka");
  for (const KeyResult& result : results) {
    EXPECT_EQ(result, PassedUntouched(false));
  }
  engine.PasswordFocus(kName, false);
  results.clear();
  keys.Type("k");
  EXPECT_TRUE(results.front().edit);
  // A report that comes after the focus has moved on is about a control no longer typed into:
  // the word typed here goes on, ख replacing क, and the keymap stays on.
  engine.PasswordFocus(kPassword, true);
  results.clear();
  keys.Type("h");
  ASSERT_TRUE(results.front().edit);
  EXPECT_NE(results.front().edit->before, "");
  EXPECT_TRUE(results.front().keymap_on);
  EXPECT_FALSE(engine.PasswordInFront());
}

TEST_F(TransliteratorTest, ScrollLockOffTypesNothingButBreaksStillEnd) {
  keys.Type("k");
  platform.SetToggled(vk::kScroll, false);
  results.clear();
  keys.Type("h");
  EXPECT_FALSE(engine.KeymapOn());
  for (const KeyResult& result : results) {
    EXPECT_EQ(result, PassedUntouched(false));
  }
  // Applied: the tray shows it.
  EXPECT_FALSE(tray.toggle_scroll_lock);
  EXPECT_EQ(tray.icons.back(), 0);
  // The h reached the editor after the k: the k can no longer be erased.
  EXPECT_EQ(WhatHMakes(), kEndedBefore);

  platform.SetToggled(vk::kScroll, true);
  keys.Type("k");
  EXPECT_TRUE(engine.KeymapOn());
  EXPECT_TRUE(Last().keymap_on);
  EXPECT_TRUE(tray.toggle_scroll_lock);
  EXPECT_EQ(tray.icons.back(), 1);
}

TEST_F(TransliteratorTest, ScrollLockHeldDownCountsAsOff) {
  platform.SetKeyStateByte(vk::kScroll, 0x81);  // on, but still held
  keys.KeyDown('K');
  EXPECT_FALSE(engine.KeymapOn());
  EXPECT_EQ(Last(), PassedUntouched(false));
}

TEST_F(TransliteratorTest, PauseToggleFlipsTheEnpsMarkAtEveryKeyEvent) {
  platform.SetToggled(vk::kPause, true);
  keys.KeyDown('K');
  EXPECT_TRUE(Last().pause_enps);
  EXPECT_TRUE(tray.pause_enps);
  keys.KeyUp('K');
  EXPECT_FALSE(Last().pause_enps);
  EXPECT_FALSE(tray.pause_enps);
  platform.SetKeyStateByte(vk::kPause, 0x81);  // held: not exactly 1
  keys.KeyDown('K');
  EXPECT_FALSE(Last().pause_enps);
  EXPECT_FALSE(tray.pause_enps);
}

TEST_F(TransliteratorTest, TargetIsTheLastForegroundWindowThatIsNeitherOursNorNull) {
  // Our own windows: the main form's, the tray's (in front while its menu is open: arrows and
  // Enter are typed there), a message box, the keyboard picture.
  struct OwnWindow {
    WindowHandle window;
    const char16_t* class_name;
  };
  for (const OwnWindow& own :
       {OwnWindow{kOwn, u"KavoltWriterHiddenWindow"}, OwnWindow{0x210, u"KavoltWriterTray"},
        OwnWindow{0x220, u"#32768"}, OwnWindow{0x230, u"#32770"},
        OwnWindow{0x240, u"KavoltWriterKeyboard"}}) {
    platform.AddWindow(own.window, own.class_name, u"", testing::FakePlatform::kOwnProcess);
    platform.SetForeground(kEditor);
    keys.Type("k");
    EXPECT_EQ(engine.TargetWindow(), kEditor);
    platform.SetForeground(own.window);
    keys.Type("{Down}{Enter}k");
    EXPECT_EQ(engine.TargetWindow(), kEditor) << Utf16ToUtf8(own.class_name);
  }
  platform.SetForeground(0);
  keys.Type("k");
  EXPECT_EQ(engine.TargetWindow(), kEditor);
  platform.SetForeground(0x300);
  keys.Type("{Shift}");  // any key event, typed or not
  EXPECT_EQ(engine.TargetWindow(), 0x300u);
}

TEST_F(TransliteratorTest, MouseMovesAndReleasesKeepTheComposition) {
  keys.Type("k");
  for (int message : {0x0200, 0x0202, 0x0205, 0x0208, 0x020E})
    keys.Mouse(message);
  EXPECT_EQ(WhatHMakes(), kEditsToKh);
  keys.Type("k");
  keys.Mouse(0x00A4);  // right button down outside the client area
  EXPECT_EQ(WhatHMakes(), kEndedBefore);
}

// US-International: the accent waits in the application for the next key, which Windows
// combines with it. Withheld, the accent would be lost.
TEST_F(TransliteratorTest, ADeadKeyReachesTheApplicationAndEndsTheComposition) {
  platform.SetDeadKey(0xDE);
  keys.Type("k{' down}");
  EXPECT_FALSE(Last().withhold);
  keys.Type("{' up}");
  EXPECT_FALSE(Last().withhold);
  EXPECT_EQ(Edits().size(), 1u);
  EXPECT_EQ(WhatHMakes(), kEndedBefore);
}

struct ReleaseCase {
  const char* keys;
  std::vector<bool> verdicts;  // whether each key event's result withholds it, in order
};

// A key's release is withheld exactly when its press was: a press that reached the
// application and a withheld release would leave the key down for Windows.
TEST_F(TransliteratorTest, AReleaseGetsTheVerdictOfItsPress) {
  const ReleaseCase cases[] = {
      {"{k down}{k up}", {true, true}},
      // Ctrl released before V: V's release comes without Ctrl, and still passes.
      {"{Ctrl down}{v down}{Ctrl up}{v up}", {false, false, false, false}},
      {"{Win down}{r down}{Win up}{r up}", {false, false, false, false}},
      // Scroll Lock switched between press and release.
      {"{k down}{ScrollLock}{k up}", {true, false, false, true}},
      {"{ScrollLock}{k down}{ScrollLock}{k up}", {false, false, false, false, false, false}},
      // A held key repeats; once a repeat passed, its release passes too.
      {"{k down}{ScrollLock}{k down}{ScrollLock}{k down}{k up}",
       {true, false, false, false, false, false, true, false}},
      // A release whose press the hook never saw (it was not running yet) passes.
      {"{j up}", {false}},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.keys);
    platform.SetToggled(vk::kScroll, true);
    std::vector<bool> verdicts;
    for (const KeyAction& action : ParseKeys(c.keys)) {
      const bool down_up =
          action.press == KeyAction::Press::DownUp && action.kind == KeyAction::Kind::Key;
      if (down_up) {
        KeyAction down = action;
        down.press = KeyAction::Press::Down;
        keys.Perform(down);
        verdicts.push_back(Last().withhold);
        down.press = KeyAction::Press::Up;
        keys.Perform(down);
      } else {
        keys.Perform(action);
      }
      verdicts.push_back(Last().withhold);
    }
    EXPECT_EQ(verdicts, c.verdicts);
  }
}

// The keyboard picture, a message box or the tray menu in front: the keys are theirs.
TEST_F(TransliteratorTest, NoKeyIsWithheldWhileOneOfOurWindowsIsInFront) {
  platform.AddWindow(0x240, u"KavoltWriterKeyboard", u"", testing::FakePlatform::kOwnProcess);
  platform.SetForeground(0x240);
  results.clear();
  keys.Type("{k down}{k up}a ");
  for (const KeyResult& result : results) {
    EXPECT_EQ(result, PassedUntouched(true));
  }
}

// Switching windows between two letters: the second starts afresh where it is typed.
TEST_F(TransliteratorTest, AnotherWindowInFrontStartsAFreshComposition) {
  platform.AddWindow(0x300, u"Edit", u"");
  keys.Type("k");
  platform.SetForeground(0x300);
  keys.Type("{h down}");
  EXPECT_EQ(
      Last(),
      (KeyResult{true, OutputEdit{"", "", {0x300, &kPlainWindow, false}}, true, false, {}, false}));
  EXPECT_EQ(engine.TargetWindow(), 0x300u);
}

// The taskbar, the hidden icons and Start are in front on the way to our tray menu: the focus
// goes back to the editor afterwards, never to them.
TEST_F(TransliteratorTest, TheShellsWindowsNeverBecomeTheTarget) {
  keys.Type("k");
  WindowHandle window = 0x400;
  for (std::u16string_view shell : kShellWindowClasses) {
    platform.AddWindow(window, std::u16string(shell), u"");
    platform.SetForeground(window++);
    keys.Type("{Shift}");
    EXPECT_EQ(engine.TargetWindow(), kEditor) << Utf16ToUtf8(shell);
  }
}

struct ConversionCase {
  const char16_t* text;
  const char* hex;
};

TEST_F(TransliteratorTest, ConversionIsGreedyLongestMatchWithinMaxKeyLength) {
  const ConversionCase cases[] = {
      {u"kshk", "0915094D09370915"},
      {u"kk", "09150915"},
      {u"kha", "09160905"},
      {u"ks", "09150938"},
      {u"k k", "091500200915"},
      {u"k\rk", "0915000D0915"},
      {u"xkqy", "0915"},  // unknown characters contribute nothing
      {u"", ""},
  };
  for (const ConversionCase& c : cases) {
    EXPECT_EQ(engine.convert_text(c.text), c.hex) << Ascii(c.text);
  }
  // The conversion looks no further ahead than the longest Input, ksh.
  EXPECT_EQ(engine.MaxKeyLength(), 3);
}

// With no keymap in use, a withheld key would be lost: nothing is typed in its place.
TEST_F(TransliteratorTest, WithNoKeymapInUseEveryKeyReachesTheApplication) {
  engine.MakeActive(KeymapTable({}, u""));
  keys.Type("namaste, duniyA! 5:30{Enter}");
  for (const KeyResult& result : results) {
    EXPECT_EQ(result, PassedUntouched(true));
  }
}

TEST_F(TransliteratorTest, SpaceAndReturnWinOverKeymapEntriesOfTheirOwn) {
  engine.MakeActive(KeymapTable({{u" ", "0964"}, {u"\r", "0965"}, {u" k", "0966"}}, u""));
  EXPECT_EQ(engine.convert_text(u" "), "0020");
  EXPECT_EQ(engine.convert_text(u"\r"), "000D");
  EXPECT_EQ(engine.convert_text(u" k"), "0966");  // inside a longer segment, a space is looked up
}

TEST_F(TransliteratorTest, EmptyActiveKeymapConvertsNothingNotEvenASpace) {
  engine.MakeActive(KeymapTable({}, u""));
  EXPECT_EQ(engine.convert_text(u" k"), "");
}

TEST(TransliteratorStart, BeforeAnyKeymapOnlySpaceAndReturnConvert) {
  testing::FakePlatform platform;
  Transliterator engine(platform);
  EXPECT_TRUE(engine.KeymapOn());
  EXPECT_EQ(engine.TableCount(), 0);
  EXPECT_EQ(engine.MaxKeyLength(), 5);
  EXPECT_EQ(engine.convert_text(u"a b\r"), "0020000D");
}

}  // namespace
}  // namespace kavolt
