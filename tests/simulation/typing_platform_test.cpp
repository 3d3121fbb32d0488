/*
 * Checks that TypingPlatform answers keyboard, window and file calls as Windows would, from state
 * set by the test. Key state comes from PressKey, ReleaseKey and SetToggled, windows from
 * AddWindow and SetForeground, and sent input goes to the on_send_input callback. Folders are read
 * from the real disk, but creating a file fails.
 */
#include "simulation/typing_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/unicode_keystrokes.h"
#include "engine/virtual_keys.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using ::testing::UnorderedElementsAre;

TEST(TypingPlatform, KeysReadAsWindowsReturnsThem) {
  TypingPlatform platform;
  platform.PressKey(vk::kLShift);
  // A negative result is the high bit that marks a held key, and the low bit marks a toggle. Left
  // Shift must also show up under the general kShift code.
  EXPECT_LT(platform.GetKeyState(vk::kShift), 0);
  KeyboardState state{};
  ASSERT_TRUE(platform.GetKeyboardState(state));
  std::array<char16_t, 2> chars{};
  // The return value is the number of characters written; the Shift in state makes the character A
  // instead of a.
  EXPECT_EQ(platform.ToAscii('A', platform.MapVirtualKeyW('A', 0), state, chars, 0), 1);
  EXPECT_EQ(chars[0], u'A');
  platform.ReleaseKey(vk::kLShift);
  EXPECT_GE(platform.GetKeyState(vk::kShift), 0);  // not held
  platform.SetToggled(vk::kScroll, true);
  EXPECT_EQ(platform.GetKeyState(vk::kScroll), 1);
}

TEST(TypingPlatform, TheWindowInFrontTakesTheKeystrokes) {
  TypingPlatform platform;
  platform.AddWindow(0x100, u"Chrome_XPFrame", u"A page");
  platform.SetForeground(0x100);
  EXPECT_EQ(platform.GetForegroundWindow(), 0x100u);
  // As in Windows, the limit of 7 includes the terminating null, so six characters come back.
  EXPECT_EQ(platform.GetClassNameW(0x100, 7), u"Chrome");
  EXPECT_EQ(platform.GetWindowTextW(0x100, 256), u"A page");
  EXPECT_EQ(platform.GetClassNameW(0x200, 256), u"");
  EXPECT_FALSE(IsOwnWindow(platform, 0x100));
  std::vector<char16_t> typed;
  platform.on_send_input = [&](const KeyboardInput& input) { typed.push_back(input.wScan); };
  EXPECT_EQ(platform.SendInput({kInputKeyboard, 0, u'\u0915', 4, 0, 0}), 1u);
  EXPECT_EQ(typed, std::vector<char16_t>{u'\u0915'});
  platform.MessageBoxW(0, u"text", u"Kavolt Writer", 0);
  EXPECT_EQ(platform.message_boxes, std::vector<std::string>{"Kavolt Writer: text"});
}

TEST(TypingPlatform, FoldersAreListedByWildcardLetterCaseIgnored) {
  testing::ScratchFolder folder;
  for (const char* name : {"a.xml", "B.XML", "c.txt", "dxml"})
    testing::WriteFile(folder / name, "");
  std::filesystem::create_directory(folder / "e.xml");
  TypingPlatform platform;
  // "dxml" has no dot and e.xml is a folder, so neither is listed. The order is left open because
  // a directory listing has no fixed one.
  EXPECT_THAT(platform.FindFiles(folder.path(), u"*.xml"), UnorderedElementsAre("a.xml", "B.XML"));
  EXPECT_THAT(platform.FindFiles(folder.path(), u"?.txt"), UnorderedElementsAre("c.txt"));
  EXPECT_TRUE(platform.FileExists(folder / "a.xml"));
  EXPECT_FALSE(platform.FileExists(folder / "e.xml"));
  // It writes nothing, and says so.
  EXPECT_EQ(platform.CreateFileW(folder / "x"), 0u);
  EXPECT_EQ(platform.LastErrorMessage(), "the simulation writes no files");
}

}  // namespace
}  // namespace kavolt
