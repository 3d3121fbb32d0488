#include "simulation/key_driver.h"

#include <gtest/gtest.h>

#include "engine/virtual_keys.h"
#include "simulation/typing_platform.h"
#include "simulation/us_layout.h"

namespace kavolt::testing {
namespace {

// One delivered event, written compactly: "+K" key-down of vk 'K' with its character.
struct Event {
  bool down;
  std::uint32_t vk;
  char16_t c;
  bool shift;
  bool alt;
  std::int32_t repeat;
  friend bool operator==(const Event&, const Event&) = default;
};

class KeyDriverTest : public ::testing::Test {
 protected:
  TypingPlatform platform;
  std::vector<Event> events;
  std::vector<std::int32_t> mouse;
  KeyDriver driver{platform,
                   [this](TObject&, TKeyStates s, TKeyNames n) {
                     events.push_back({s.KeyDown, s.KeyInfo.vkCode, n.KeyChar, s.ShiftDown,
                                       s.AltDown, s.RepeatCount});
                   },
                   [this](TObject&, TMouseStates s) { mouse.push_back(s.ButtonInfo); }};
};

TEST_F(KeyDriverTest, ShiftedCharacterIsShiftAroundTheKey) {
  driver.Type("A");
  ASSERT_EQ(events.size(), 4u);
  // Shift's own key-down is seen before the system marks Shift as held.
  EXPECT_EQ(events[0].vk, static_cast<std::uint32_t>(vk::kLShift));
  EXPECT_FALSE(events[0].shift);
  EXPECT_EQ(events[1].vk, static_cast<std::uint32_t>('A'));
  EXPECT_TRUE(events[1].down);
  EXPECT_TRUE(events[1].shift);
  EXPECT_EQ(events[1].c, u'A');
  EXPECT_EQ(events[1].repeat, 2);  // every press counts in the low-level mode
  EXPECT_FALSE(events[2].down);
  EXPECT_EQ(events[2].repeat, 0);
  EXPECT_EQ(events[3].vk, static_cast<std::uint32_t>(vk::kLShift));
  EXPECT_GE(platform.GetKeyState(vk::kShift), 0);  // released afterwards
}

TEST_F(KeyDriverTest, AltChordsAndMouseActions) {
  driver.Type("{Alt+x}{Click}{Wheel}");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[1].alt);
  EXPECT_EQ(events[1].c, u'x');
  EXPECT_EQ(mouse, (std::vector<std::int32_t>{0x0201, 0x0202, 0x020A}));
}

TEST_F(KeyDriverTest, CapsLockTogglesTheLight) {
  driver.Type("{CapsLock}a");
  EXPECT_EQ(platform.GetKeyState(vk::kCapital), 1);
  EXPECT_EQ(events[2].c, u'A');
}

// A text's characters typed key by key (kavolt-type's way) reach the handler as the same events
// as their notation, whether the user held Shift or Caps Lock beforehand or not.
TEST(KeyDriverCharacterKeysTest, AreTheirNotationsEvents) {
  struct Case {
    const char* before;  // notation performed first, in both ways
    const char* text;
  };
  for (const Case& c : {Case{"", "aM ka."}, Case{"", "A\"Q\"~"}, Case{"{Shift down}", "Ab"},
                        Case{"{CapsLock}", "aB1!"}}) {
    SCOPED_TRACE(std::string(c.before) + c.text);
    struct Typing {
      TypingPlatform platform;
      std::vector<Event> events;
      KeyDriver driver{platform, [this](TObject&, TKeyStates s, TKeyNames n) {
                         events.push_back({s.KeyDown, s.KeyInfo.vkCode, n.KeyChar, s.ShiftDown,
                                           s.AltDown, s.RepeatCount});
                       }};
    };
    Typing by_notation, by_key;
    by_notation.driver.Type(std::string(c.before) + c.text);
    by_key.driver.Type(c.before);
    for (const char* at = c.text; *at != 0; ++at) {
      const UsKey key = UsKeyForChar(static_cast<char16_t>(*at)).value();
      by_key.driver.TypeCharacterKey(key.vk, key.shift);
    }
    EXPECT_EQ(by_key.events, by_notation.events);
    EXPECT_EQ(by_key.platform.KeyStates(), by_notation.platform.KeyStates());
  }
}

}  // namespace
}  // namespace kavolt::testing
