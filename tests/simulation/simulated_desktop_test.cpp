/*
 * Drives a SimulatedDesktop that holds two editors, window 0x100 in front and 0x200 behind it.
 * Keys arrive by two routes: PassKey for a key of the user's that reached the application, and
 * Apply for keystrokes sent in place of one. UserKey comes before either and opens a new step, so
 * that the changes after it are undone together. Held modifiers are read from the keyboard object
 * the desktop shares with the tests.
 */
#include "simulation/simulated_desktop.h"

#include <gtest/gtest.h>

#include "engine/unicode_keystrokes.h"
#include "engine/virtual_keys.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {
namespace {

KeyboardInput Char(char16_t c) { return {kInputKeyboard, 0, c, kKeyEventUnicode, 10, 0}; }
KeyboardInput Down(std::uint16_t vk) { return {kInputKeyboard, vk, 0, kKeyEventUnicode, 0, 0}; }

class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest() {
    desktop.AddWindow(0x100, editor);
    desktop.AddWindow(0x200, other);
    desktop.BringToFront(0x100);
    editor.SetText(u"ab");
    other.SetText(u"xy");
  }
  // A key the user typed, with these modifiers held, that reached the application.
  void Key(std::uint16_t vk, char16_t c, bool shift = false, bool ctrl = false, bool alt = false,
           bool win = false) {
    const std::pair<bool, std::uint16_t> modifiers[] = {
        {shift, vk::kLShift}, {ctrl, vk::kLControl}, {alt, vk::kLMenu}, {win, vk::kLWin}};
    // Modifiers are only pressed on the shared keyboard, not passed to the desktop, so they must
    // be down before PassKey and are released after it.
    for (const auto& [held, key] : modifiers) {
      if (held) keyboard.PressKey(key);
    }
    desktop.UserKey(true);
    desktop.PassKey(vk, true, c);
    desktop.PassKey(vk, false, c);
    for (const auto& [held, key] : modifiers) {
      if (held) keyboard.ReleaseKey(key);
    }
  }

  SimulatedKeyboard keyboard;
  // The window that the desktop's callback named last.
  WindowHandle front = 0;
  // Must stay below keyboard, which its constructor takes: members are initialized in the order
  // they are declared.
  SimulatedDesktop desktop{keyboard, [this](WindowHandle window) { front = window; }};
  SimulatedEditor editor, other;
};

TEST_F(DesktopTest, UndoTakesBackWhatTheLatestKeyChanged) {
  Key('C', u'c');
  desktop.UserKey(true);  // a key the engine replaced: its keystrokes are one change
  desktop.Apply(Down(vk::kBack));
  desktop.Apply(Char(u'\u0915'));
  desktop.Apply(Char(u'\u094D'));
  EXPECT_EQ(editor.text(), u"ab\u0915\u094D");
  // The Backspace and the two characters followed one UserKey, so a single Ctrl+Z turns the text
  // back into "abc". The c typed earlier stays even after a second Ctrl+Z, since only the latest
  // change can be taken back.
  Key('Z', u'z', false, true);
  EXPECT_EQ(editor.text(), u"abc");
  EXPECT_EQ(editor.caret(), 3u);
  Key('Z', u'z', false, true);  // nothing more to take back
  EXPECT_EQ(editor.text(), u"abc");
}

TEST_F(DesktopTest, PasteGoesInAtTheCaretAsTheUsers) {
  editor.record_erasures = true;
  editor.SetText(u"ab");
  Key(vk::kLeft, 0);
  Key('V', u'v', false, true);
  Key(vk::kInsert, 0, true);
  // Left puts the caret between a and b. Ctrl+V and Shift+Insert each insert "hello" and leave the
  // caret after it, so the second paste follows the first.
  EXPECT_EQ(editor.text(), u"ahellohellob");
  for (int origin : editor.origins())
    EXPECT_EQ(origin, SimulatedEditor::kTypedByUser);
}

TEST_F(DesktopTest, AltTabAndWinChordsBringOtherWindowsToTheFront) {
  Key(vk::kTab, u'\t', false, false, true);
  EXPECT_EQ(front, 0x200u);
  Key('Q', u'q');
  EXPECT_EQ(other.text(), u"xyq");
  Key(vk::kTab, u'\t', false, false, true);
  EXPECT_EQ(front, 0x100u);
  Key('R', u'r', false, false, false, true);
  // Win+R brings up the shell window, which has an editor of its own; the s typed next lands there
  // and the first editor keeps "ab".
  EXPECT_EQ(front, SimulatedDesktop::kShellWindow);
  Key('S', u's');
  EXPECT_EQ(desktop.shell_editor.text(), u"s");
  EXPECT_EQ(editor.text(), u"ab");
}

TEST_F(DesktopTest, KeepsWhichKeysTheApplicationsSawGoDown) {
  desktop.PassKey(vk::kLControl, true, 0);
  keyboard.PressKey(vk::kLControl);
  desktop.PassKey('V', true, u'v');
  desktop.PassKey(vk::kLControl, false, 0);
  keyboard.ReleaseKey(vk::kLControl);
  // Ctrl was released while V was still down, so V alone remains until its own key-up is passed.
  EXPECT_EQ(desktop.KeysDown(), std::vector<std::uint16_t>{'V'});
  desktop.PassKey('V', false, u'v');
  EXPECT_TRUE(desktop.KeysDown().empty());
}

}  // namespace
}  // namespace kavolt::testing
