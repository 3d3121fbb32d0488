#include "simulation/key_driver.h"

#include <gtest/gtest.h>

#include "engine/virtual_keys.h"
#include "simulation/typing_platform.h"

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

}  // namespace
}  // namespace kavolt::testing
