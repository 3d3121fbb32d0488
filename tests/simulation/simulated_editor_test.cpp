/*
 * Feeds keystrokes to a SimulatedEditor and checks its text, caret and records of who typed what.
 * Apply takes injected keystrokes and ApplyTypedKey the user's own keys, and the editor keeps an
 * origin for each character to tell them apart. The WindowPolicy given to the constructor decides
 * how Left, Delete and Backspace treat vowel signs and joiners, so the same keys can end in
 * different texts.
 */
#include "simulation/simulated_editor.h"

#include <gtest/gtest.h>

#include "engine/unicode_keystrokes.h"
#include "engine/virtual_keys.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {
namespace {

// A character travels in the scan code field with a virtual key of 0, whereas Down and Up name a
// virtual key and carry no character.
KeyboardInput Char(char16_t c) { return {kInputKeyboard, 0, c, kKeyEventUnicode, 10, 0}; }
KeyboardInput Down(std::uint16_t vk) { return {kInputKeyboard, vk, 0, kKeyEventUnicode, 0, 0}; }
// Differs from Down in its flags alone, so the editor has to look at kKeyEventKeyUp to leave the
// text unchanged on a release.
KeyboardInput Up(std::uint16_t vk) { return {kInputKeyboard, vk, 0, kKeyEventKeyUp, 0, 0}; }

struct EditCase {
  const WindowPolicy* policy;
  const char16_t* before;  // the caret at its end
  std::vector<KeyboardInput> keys;
  const char16_t* after;
  // Counted in UTF-16 units, so a letter with one sign after it puts the caret at 2.
  std::size_t caret;
};

TEST(SimulatedEditor, AppliesKeyDownsAtTheCaret) {
  const EditCase cases[] = {
      {&kPlainWindow, u"", {Char(u'\u0915'), Char(u'\u093F')}, u"\u0915\u093F", 2},
      {&kPlainWindow, u"ab", {Down(vk::kBack), Up(vk::kBack)}, u"a", 1},
      {&kPlainWindow, u"", {Down(vk::kBack)}, u"", 0},
      {&kPlainWindow, u"ab", {Down(vk::kLeft), Down(vk::kLeft), Char(u'x')}, u"xab", 1},
      {&kPlainWindow, u"ab", {Down(vk::kLeft), Down(vk::kDelete), Down(vk::kDelete)}, u"a", 1},
      {&kPlainWindow,
       u"ab",
       {Up(vk::kBack), Up(vk::kLeft), Up(0)},
       u"ab",
       2},  // key-ups change nothing
      {&kPlainWindow, u"\u0915\u093F", {Down(vk::kLeft), Down(vk::kDelete)}, u"\u0915", 1},
      // browsers move and delete a letter with the signs of their list after it
      {&kClusterBrowser, u"a\u0915\u093F", {Down(vk::kLeft)}, u"a\u0915\u093F", 1},
      {&kClusterBrowser, u"a\u0915\u093F\u0902", {Down(vk::kLeft), Down(vk::kDelete)}, u"a", 1},
      {&kShortListBrowser,
       u"a\u0915\u093F",
       {Down(vk::kLeft), Down(vk::kDelete)},
       u"a\u0915",
       2},  // not in list
      {&kShortListBrowser, u"a\u0915\u0941", {Down(vk::kLeft), Down(vk::kDelete)}, u"a", 1},
      {&kClusterBrowser, u"\u093F", {Down(vk::kLeft), Down(vk::kDelete)}, u"", 0},  // a sign alone
      {&kClusterBrowser,
       u"\u0915\u093F",
       {Down(vk::kBack)},
       u"\u0915",
       1},  // Backspace takes one unit
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(Ascii(c.before) + " in a window of " + std::string(c.policy->name));
    SimulatedEditor editor(*c.policy);
    editor.SetText(c.before);
    for (const KeyboardInput& key : c.keys)
      editor.Apply(key);
    EXPECT_EQ(Ascii(editor.text()), Ascii(c.after));
    EXPECT_EQ(editor.caret(), c.caret);
  }
}

TEST(SimulatedEditor, EnpsBackspaceTakesBackTheJoinerThatOpenedTheRun) {
  SimulatedEditor enps(kEnpsWindow);
  enps.SetText(u"ab");
  for (const KeyboardInput& key :
       {Char(0x200C), Char(u'\u0915'), Char(u'\u093F'), Down(vk::kBack), Up(vk::kBack)}) {
    enps.Apply(key);
  }
  EXPECT_EQ(Ascii(enps.text()), Ascii(u"ab\u0915\u093F"));
  enps.Apply(Down(vk::kBack));  // an ordinary Backspace again
  EXPECT_EQ(Ascii(enps.text()), Ascii(u"ab\u0915"));
}

TEST(SimulatedEditor, KnowsWhoTypedEachCharacterAndWhatTheEngineErased) {
  SimulatedEditor editor(kClusterBrowser);  // Delete takes a letter with its signs
  editor.record_erasures = true;
  editor.SetText(u"a");
  // This number is stamped on the characters Apply inserts until it is changed. Text from SetText
  // or ApplyTypedKey is marked kTypedByUser whatever the number is.
  editor.output_origin = 1;
  editor.Apply(Char(u'\u0915'));
  editor.ApplyTypedKey('B', u'b', false);
  editor.output_origin = 2;
  editor.Apply(Char(u'\u0916'));
  editor.Apply(Char(u'\u093F'));
  EXPECT_EQ(editor.origins(), (std::vector<int>{SimulatedEditor::kTypedByUser, 1,
                                                SimulatedEditor::kTypedByUser, 2, 2}));

  editor.ApplyTypedKey(vk::kBack, 8, false);  // the user's own erasing is not the engine's
  EXPECT_TRUE(editor.engine_erasures.empty());
  editor.Apply(Down(vk::kLeft));
  editor.Apply(Down(vk::kDelete));
  editor.Apply(Down(vk::kBack));
  ASSERT_EQ(editor.engine_erasures.size(), 2u);
  EXPECT_EQ(editor.engine_erasures[0].character, u'\u0916');
  EXPECT_EQ(editor.engine_erasures[0].origin, 2);
  EXPECT_EQ(editor.engine_erasures[1].character, u'b');
  EXPECT_EQ(editor.engine_erasures[1].origin, SimulatedEditor::kTypedByUser);
  EXPECT_EQ(editor.origins(), (std::vector<int>{SimulatedEditor::kTypedByUser, 1}));
}

}  // namespace
}  // namespace kavolt::testing
