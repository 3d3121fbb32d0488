#include "hooks/hook_watchdog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using ::testing::ElementsAre;

struct WatchCase {
  const char* name;
  std::optional<std::uint32_t> last_input;  // empty: the system cannot say
  std::uint32_t last_hook_call;
  std::uint32_t now;
  bool probes;  // and, the probe unanswered a look later, restarts
};

TEST(HookWatchdog, ProbesAndRestartsOnlyWhenInputHasGoneUnseenLongEnough) {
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
    SCOPED_TRACE(c.name);
    testing::FakePlatform platform;
    platform.last_input_tick = c.last_input;
    platform.tick_count = c.now;
    int restarts = 0;
    HookWatchdog watchdog(
        platform, [&] { return c.last_hook_call; }, [&] { ++restarts; });
    watchdog.Check();
    EXPECT_EQ(watchdog.Probes(), c.probes ? 1 : 0);
    EXPECT_EQ(restarts, 0);  // never before the probe had its chance
    if (c.probes) {
      // The release of an unassigned key, marked as ours, which our hook swallows.
      EXPECT_THAT(platform.CallsNamed("keybd_event"),
                  ElementsAre("keybd_event(232,0x0,2,1264013394)"));
    }
    platform.tick_count = c.now + HookWatchdog::kProbeAnswerMs;
    watchdog.Check();
    EXPECT_EQ(restarts, c.probes ? 1 : 0);
    EXPECT_EQ(watchdog.Restarts(), restarts);
  }
}

// Input to Task Manager or an elevated console never reaches our hooks, by Windows' design;
// another program's hook (a remote-desktop client's) may swallow keys before ours. Neither is a
// lost hook, and restarting would take the hook from the other program every few seconds.
TEST(HookWatchdog, LeavesAHookAloneThatAnswersItsProbeOrCannotHearAnElevatedWindow) {
  testing::FakePlatform platform;
  platform.AddWindow(0x500, u"ConsoleWindowClass", u"Administrator: cmd");
  platform.SetElevated(0x500);
  platform.SetForeground(0x500);
  std::uint32_t hook_call = 0;
  int restarts = 0;
  HookWatchdog watchdog(
      platform, [&] { return hook_call; }, [&] { ++restarts; });
  for (std::uint32_t now = 1000; now < 20000; now += HookWatchdog::kCheckIntervalMs) {
    platform.last_input_tick = now - 600;
    platform.tick_count = now;
    watchdog.Check();
  }
  EXPECT_EQ(watchdog.Probes(), 0);
  EXPECT_EQ(restarts, 0);

  platform.AddWindow(0x600, u"RemoteDesktopClient", u"");
  platform.SetForeground(0x600);
  for (std::uint32_t now = 20000; now < 40000; now += HookWatchdog::kCheckIntervalMs) {
    platform.last_input_tick = now - 600;  // keys the other hook swallows
    platform.tick_count = now;
    const int probes = watchdog.Probes();
    watchdog.Check();
    if (watchdog.Probes() > probes) hook_call = now;  // our hook answers each probe at once
  }
  EXPECT_EQ(restarts, 0);
  // Answered probes are spaced like restarts: one every 2 s at most.
  EXPECT_LE(watchdog.Probes(), 20000 / HookWatchdog::kRestartSpacingMs + 1);
  EXPECT_GE(watchdog.Probes(), 2);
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
  EXPECT_EQ(watchdog->Probes(), 1);
  platform.tick_count = 1250;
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
  watchdog.Check();  // the probe
  platform.tick_count = 1850;
  watchdog.Check();
  EXPECT_EQ(restarts, 1);
  // Still no hook call, and more input: the hook cannot start, say.
  platform.last_input_tick = 2000;
  platform.tick_count = 2600;
  watchdog.Check();  // the probe
  platform.tick_count = 3849;
  watchdog.Check();
  EXPECT_EQ(restarts, 1);
  platform.tick_count = 3850;  // 2 s after the restart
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
