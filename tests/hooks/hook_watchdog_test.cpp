#include "hooks/hook_watchdog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using ::testing::ElementsAre;

constexpr unsigned kWmTimer = 0x0113;

struct WatchCase {
  const char* name;
  std::optional<std::uint32_t> last_input;  // empty: the system cannot say
  std::uint32_t last_hook_call;
  std::uint32_t now;
  bool restarts;
};

TEST(HookWatchdog, RestartsOnlyWhenInputHasGoneUnseenLongEnough) {
  const WatchCase cases[] = {
      {"the hook was called for the latest input", 1000, 1000, 5000, false},
      {"the hook was called after it", 1000, 1200, 5000, false},
      {"unseen, but its hook call may be on the way", 1000, 900, 1499, false},
      {"unseen for 500 ms", 1000, 900, 1500, true},
      {"unseen for long", 1000, 0, 60000, true},
      {"the system cannot tell", std::nullopt, 0, 60000, false},
      // The tick count wraps after 49.7 days.
      {"input after the wrap, hook call before it", 0x100, 0xFFFFFF00u, 0x1000, true},
      {"hook call after the wrap, input before it", 0xFFFFFF00u, 0x100, 0x1000, false},
      {"unseen across the wrap, but only just", 0xFFFFFF00u, 0xFFFFFE00u, 0xF0, false},
  };
  for (const WatchCase& c : cases) {
    testing::FakePlatform platform;
    platform.last_input_tick = c.last_input;
    platform.tick_count = c.now;
    int restarts = 0;
    HookWatchdog watchdog(
        platform, [&] { return c.last_hook_call; }, [&] { ++restarts; });
    watchdog.Check();
    EXPECT_EQ(restarts, c.restarts ? 1 : 0) << c.name;
    EXPECT_EQ(watchdog.Restarts(), restarts) << c.name;
  }
}

TEST(HookWatchdog, LooksOnItsOwnTimerUntilItGoes) {
  testing::FakePlatform platform;
  int restarts = 0;
  std::optional<HookWatchdog> watchdog;
  watchdog.emplace(
      platform, [] { return 0u; }, [&] { ++restarts; });
  const WindowHandle window = watchdog->Window();
  EXPECT_THAT(platform.CallsNamed("SetTimer"),
              ElementsAre("SetTimer(" + testing::Hex(window) + ",1,250)"));
  platform.last_input_tick = 100;
  platform.tick_count = 1000;
  platform.SendMessage(window, kWmTimer, 2, 0);  // not its timer
  EXPECT_EQ(restarts, 0);
  platform.SendMessage(window, kWmTimer, 1, 0);
  EXPECT_EQ(restarts, 1);
  watchdog.reset();
  EXPECT_THAT(platform.CallsNamed("KillTimer"),
              ElementsAre("KillTimer(" + testing::Hex(window) + ",1)"));
  EXPECT_THAT(platform.CallsNamed("DeallocateHWnd"),
              ElementsAre("DeallocateHWnd(" + testing::Hex(window) + ")"));
}

TEST(HookWatchdog, ARestartThatDoesNotHelpIsNotRepeatedAtOnce) {
  testing::FakePlatform platform;
  int restarts = 0;
  std::uint32_t hook_call = 0;
  HookWatchdog watchdog(
      platform, [&] { return hook_call; }, [&] { ++restarts; });
  platform.last_input_tick = 1000;
  platform.tick_count = 1600;
  watchdog.Check();
  EXPECT_EQ(restarts, 1);
  // Still no hook call, and more input: the hook cannot start, say.
  platform.last_input_tick = 2000;
  platform.tick_count = 3599;
  watchdog.Check();
  EXPECT_EQ(restarts, 1);
  platform.tick_count = 3600;  // 2 s after the restart
  watchdog.Check();
  EXPECT_EQ(restarts, 2);
  // A restart that helped: the hook is called again, and nothing more happens.
  hook_call = 3700;
  platform.last_input_tick = 3700;
  platform.tick_count = 9000;
  watchdog.Check();
  EXPECT_EQ(restarts, 2);
}

}  // namespace
}  // namespace kavolt
