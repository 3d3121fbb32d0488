#include "tests/support/fake_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/virtual_keys.h"

namespace kavolt::testing {
namespace {

using ::testing::ElementsAre;

TEST(FakePlatform, KeyStatesReadAsWindowsReturnsThem) {
  FakePlatform platform;
  EXPECT_EQ(platform.GetKeyState(vk::kScroll), 0);
  platform.PressKey(vk::kScroll);  // held on the way on
  // The high byte is set while the key is held and bit 0 is the toggle, so held and on reads
  // 0xFF81, released and on reads 1, held and off reads 0xFF80. The cast is needed because the
  // signed result is negative and would not equal the positive literal.
  EXPECT_EQ(static_cast<std::uint16_t>(platform.GetKeyState(vk::kScroll)), 0xFF81);
  platform.ReleaseKey(vk::kScroll);
  EXPECT_EQ(platform.GetKeyState(vk::kScroll), 1);
  platform.PressKey(vk::kScroll);  // held on the way off
  EXPECT_EQ(static_cast<std::uint16_t>(platform.GetKeyState(vk::kScroll)), 0xFF80);
  platform.ReleaseKey(vk::kScroll);
  EXPECT_EQ(platform.GetKeyState(vk::kScroll), 0);
}

// Both Shift keys feed the generic Shift code: its state stays negative, meaning held, after the
// left key goes up, and turns non-negative only once the right one is up too.
TEST(FakePlatform, SidedModifiersMoveTheGenericKeyUntilBothAreUp) {
  FakePlatform platform;
  platform.PressKey(vk::kLShift);
  platform.PressKey(vk::kRShift);
  platform.ReleaseKey(vk::kLShift);
  EXPECT_LT(platform.GetKeyState(vk::kShift), 0);
  platform.ReleaseKey(vk::kRShift);
  EXPECT_GE(platform.GetKeyState(vk::kShift), 0);
}

// One row of the table: count is what ToAscii must return, c what chars[0] must hold afterwards.
struct TranslationCase {
  std::uint16_t vk;
  std::vector<std::uint16_t> held;
  bool caps;
  int count;
  char16_t c;
};

TEST(FakePlatform, ToAsciiTranslatesLikeAUsKeyboard) {
  const TranslationCase cases[] = {
      {'A', {}, false, 1, u'a'},
      {'A', {vk::kShift}, false, 1, u'A'},
      {'A', {}, true, 1, u'A'},
      {'A', {vk::kShift}, true, 1, u'a'},
      {'1', {vk::kShift}, true, 1, u'!'},  // Caps Lock leaves digits alone
      {0xDE, {vk::kShift}, false, 1, u'"'},
      {'A', {vk::kControl}, false, 1, 1},
      {'A', {vk::kControl, vk::kMenu}, false, 0, 0},
      {vk::kReturn, {}, false, 1, 13},
      {vk::kBack, {}, false, 1, 8},
      {vk::kF1 + 4, {}, false, 0, 0},
      {vk::kLShift, {}, false, 0, 0},
  };
  for (const TranslationCase& c : cases) {
    // A fresh platform for each row, so that keys held for one row are not still down in the next.
    FakePlatform platform;
    for (std::uint16_t key : c.held)
      platform.PressKey(key);
    platform.SetToggled(vk::kCapital, c.caps);
    KeyboardState state;
    platform.GetKeyboardState(state);
    // Zeroed, so that rows translating to nothing can still compare chars[0] with 0.
    std::array<char16_t, 2> chars{};
    EXPECT_EQ(platform.ToAscii(c.vk, 0, state, chars, 0), c.count) << c.vk;
    EXPECT_EQ(chars[0], c.c) << c.vk;
  }
}

TEST(FakePlatform, RecordsCallsAndKeystrokesInOrder) {
  FakePlatform platform;
  platform.AddWindow(0x10, u"Edit", u"Untitled - Notepad");
  platform.SetForeground(0x10);
  std::vector<KeyboardInput> seen;
  platform.on_send_input = [&](const KeyboardInput& input) { seen.push_back(input); };

  EXPECT_EQ(platform.GetForegroundWindow(), 0x10u);
  EXPECT_EQ(platform.GetClassNameW(0x10, 257), u"Edit");
  EXPECT_EQ(platform.GetWindowTextW(0x10, 9), u"Untitled");  // capacity counts the terminator
  EXPECT_EQ(platform.GetClassNameW(0x99, 257), u"");         // no such window
  // With virtual key 0 and flag 4 (KEYEVENTF_UNICODE) the scan field carries the character itself,
  // U+0915.
  KeyboardInput input{1, 0, 0x0915, 4, 10, 0};
  EXPECT_EQ(platform.SendInput(input), 1u);

  EXPECT_THAT(platform.calls(), ElementsAre("GetForegroundWindow()", "GetClassNameW(0x10,257)",
                                            "GetWindowTextW(0x10,9)", "GetClassNameW(0x99,257)",
                                            "SendInput(type=1,vk=0,scan=0x915,flags=4,time=10)"));
  EXPECT_THAT(platform.CallsNamed("GetClassNameW"),
              ElementsAre("GetClassNameW(0x10,257)", "GetClassNameW(0x99,257)"));
  EXPECT_THAT(platform.sent(), ElementsAre(input));
  EXPECT_THAT(seen, ElementsAre(input));
}

TEST(FakePlatform, TheUsersRegistryValuesAreWrittenAndRemovedAsWindowsDoes) {
  FakePlatform platform;
  EXPECT_TRUE(platform.RegSetString(u"Run", u"Kavolt Writer", u"\"C:\\K.exe\""));
  EXPECT_EQ(platform.RegQueryString(RegistryRoot::CurrentUser, u"Run", u"Kavolt Writer"),
            u"\"C:\\K.exe\"");
  // RegSetString takes no root and writes for the current user, so the same names under
  // LocalMachine must find nothing.
  EXPECT_EQ(platform.RegQueryString(RegistryRoot::LocalMachine, u"Run", u"Kavolt Writer"),
            std::nullopt);
  EXPECT_TRUE(platform.RegDeleteValueW(u"Run", u"Kavolt Writer"));
  EXPECT_TRUE(platform.RegDeleteValueW(u"Run", u"Kavolt Writer"));  // gone already
  EXPECT_EQ(platform.RegQueryString(RegistryRoot::CurrentUser, u"Run", u"Kavolt Writer"),
            std::nullopt);
  platform.FailNext("RegSetString");
  EXPECT_FALSE(platform.RegSetString(u"Run", u"Kavolt Writer", u"x"));
  // Deleting a missing value succeeded above, so a false here can only come from the armed
  // refusal.
  platform.FailNext("RegDeleteValueW");
  EXPECT_FALSE(platform.RegDeleteValueW(u"Run", u"Kavolt Writer"));
}

}  // namespace
}  // namespace kavolt::testing
