/*
 * Checks the mouse hook component against a fake platform and a fake hook library, with no real
 * hook installed. The fixture puts an event record in the fake library and sends the component's
 * own window message, as the library would; the component scales the position, calls its handler
 * and applies at most one pointer filter. Results are read from three places: the states the
 * handler collected, the calls the library logged, and the calls the platform logged. The last
 * scaled position is a static of the component and outlives a test, so tests that check it first
 * start the hook or deliver an event.
 */
#include "hooks/mouse_hook_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fake_hook_libraries.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr unsigned kWmMouseMove = 0x0200;
constexpr unsigned kWmLButtonDown = 0x0201;

class MouseHookTest : public ::testing::Test {
 protected:
  // The members, hook included, are built before this body runs, so the library is installed after
  // the component is constructed and before any test starts it.
  MouseHookTest() {
    bird.Install(platform, kLibrary);
    hook.OnMouse = [this](TObject&, TMouseStates states) {
      seen.push_back(states);
      if (throw_from_handler) throw std::runtime_error("handler failed");
    };
  }

  // The record must be in place before the message goes out, since the message carries just the
  // event number and the position is read from the record. The return value is the component's
  // reply: 1 for an event given to the handler, 0 for one of its own moves.
  std::intptr_t Deliver(unsigned message, std::int32_t x, std::int32_t y,
                        std::uintptr_t extra = 0) {
    bird.record = MouseHookRecord{x, y, 0x4242, 1, extra};
    return platform.SendMessage(hook.WindowHandle(), hook.UserHookMsg(), message, 0);
  }
  std::vector<std::string> Moves() const { return platform.CallsNamed("mouse_event"); }

  static inline const std::filesystem::path kLibrary = "/program/Bird.dll";
  testing::FakePlatform platform;
  testing::FakeErrorReporter errors;
  testing::FakeBird bird;
  TCPMouseHook hook{platform, errors, kLibrary};
  std::vector<TMouseStates> seen;
  bool throw_from_handler = false;
};

struct RoundingCase {
  long double value;
  std::uint16_t rounded;
};

TEST(RoundToWord, RoundsToNearestTiesToEvenKeepingSixteenBits) {
  // One column of a 1920 wide screen is 34.1328125 units. Column 1919 gives 65500.87, so 65501;
  // column -1 gives -34, stored as 65536 - 34 = 65502; column 2000 gives 68266, stored as 68266 -
  // 65536 = 2730.
  const long double mx = 65535.0L / 1920;
  const RoundingCase cases[] = {
      {0 * mx, 0},      {1919 * mx, 65501}, {960 * mx, 32768},  // 32767.5: the even one
      {0.5L, 0},        {1.5L, 2},          {2.5L, 2},
      {-1 * mx, 65502}, {-34.0L, 65502},    {2000 * mx, 2730},  // wrapped to 16 bits
  };
  for (const RoundingCase& c : cases) {
    EXPECT_EQ(RoundToWord(c.value), c.rounded) << static_cast<double>(c.value);
  }
}

TEST_F(MouseHookTest, StartsWithThePointerPositionInNormalisedUnits) {
  EXPECT_EQ(hook.UserHookMsg(), 1224u);
  platform.SetCursor(960, 540);
  EXPECT_TRUE(hook.Start_MouseHook());
  // Both axes land on a tie: 960 * 65535 / 1920 and 540 * 65535 / 1080 are each 32767.5, which
  // rounds to the even 32768.
  EXPECT_EQ(TCPMouseHook::LastMickeyX, 32768);
  EXPECT_EQ(TCPMouseHook::LastMickeyY, 32768);
  EXPECT_FALSE(hook.Start_MouseHook());
  EXPECT_TRUE(hook.UpdateHook());
  EXPECT_TRUE(hook.Stop_MouseHook());
  EXPECT_FALSE(hook.UpdateHook());
  // The second start and the update after the stop are missing here: the component answers false
  // itself without calling the library.
  EXPECT_THAT(bird.calls,
              ElementsAre("Start(0x1000,1224,000000000)", "UpdateHook(000000000)", "Stop()"));
}

TEST_F(MouseHookTest, MissingLibraryExportOrRefusedStart) {
  for (const char* name : bird::kExportNames) {
    testing::FakePlatform other;
    testing::FakeBird partial;
    partial.missing = {name};
    partial.Install(other, kLibrary);
    TCPMouseHook component(other, errors, kLibrary);
    EXPECT_FALSE(component.Start_MouseHook()) << name;
    EXPECT_FALSE(component.HookLibLoaded()) << name;
  }
  // This library replaces the fixture's under the same path. A refused start leaves it loaded, and
  // the second attempt fails without asking it again, hence the single Start call.
  testing::FakeBird refusing;
  refusing.start_result = false;
  refusing.Install(platform, kLibrary);
  EXPECT_FALSE(hook.Start_MouseHook());
  EXPECT_TRUE(hook.HookLibLoaded());
  EXPECT_FALSE(hook.Start_MouseHook());
  EXPECT_THAT(refusing.calls, ElementsAre("Start(0x1000,1224,000000000)"));
}

TEST_F(MouseHookTest, EventsReachTheHandlerWithScaledPositions) {
  hook.Start_MouseHook();
  EXPECT_EQ(Deliver(kWmLButtonDown, 1919, 1079), 1);
  EXPECT_EQ(Deliver(0x00A4, -5, 2000), 1);  // off the primary screen: wrapped
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].x, 1919);
  EXPECT_EQ(seen[0].dx, 65501);
  // Rows scale by 65535 / 1080, so row 1079 is 65535 - 60.68 = 65474.32.
  EXPECT_EQ(seen[0].dy, 65474);
  EXPECT_EQ(seen[0].Window, 0x4242u);
  EXPECT_EQ(seen[0].HitTestCode, 1u);
  EXPECT_EQ(seen[0].ButtonInfo, kWmLButtonDown);
  EXPECT_EQ(seen[1].dx, 65365);  // Round(-5 * 34.13...) = -171, in 16 bits
  EXPECT_EQ(seen[1].ButtonInfo, 0x00A4);
  EXPECT_THAT(Moves(), IsEmpty());
}

TEST_F(MouseHookTest, ItsOwnMovesOnlyUpdateTheLastPosition) {
  hook.Start_MouseHook();
  EXPECT_EQ(Deliver(kWmMouseMove, 0, 0, kOwnMove), 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(TCPMouseHook::LastMickeyX, 68);  // Round(2 * 34.1328125): the third column
  // Position 0 is recorded as if it were the third row, 2 * 60.68 = 121.36, while a position
  // inside the screen is kept as it is.
  EXPECT_EQ(TCPMouseHook::LastMickeyY, 121);
  EXPECT_EQ(Deliver(kWmMouseMove, 960, 540, kOwnMove), 0);
  EXPECT_EQ(TCPMouseHook::LastMickeyX, 32768);
}

TEST_F(MouseHookTest, DisableMouseParksThePointerOnceItMoves) {
  hook.SetDisableMouse(true);
  hook.SetInvertPointer(true);  // only the first filter that is set acts
  platform.SetCursor(10, 10);
  hook.Start_MouseHook();
  Deliver(kWmMouseMove, 500, 500);
  Deliver(kWmLButtonDown, 1919, 1079);  // at the parked position now? no: 65501 != 65535
  // 0x8001 joins MOUSEEVENTF_ABSOLUTE and MOUSEEVENTF_MOVE, so 65535,65535 is a place on the
  // normalised screen and not a distance.
  EXPECT_THAT(Moves(), ElementsAre("mouse_event(0x8001,65535,65535,0,1)",
                                   "mouse_event(0x8001,65535,65535,0,1)"));
  EXPECT_EQ(seen[0].x, 500);  // the handler still hears where the pointer was
  EXPECT_EQ(TCPMouseHook::LastMickeyX, 65535);
  // 1920 * 34.1328125 is 65535 and 1080 rows give the same, so the pointer counts as parked and no
  // third move is sent.
  bird.record = MouseHookRecord{1920, 1080, 0, 0, 0};  // exactly the parked position
  platform.SendMessage(hook.WindowHandle(), 1224, kWmLButtonDown, 0);
  EXPECT_EQ(Moves().size(), 2u);
  // Disabling is the first filter digit and inverting the third. Inverting reaches the library as
  // a flag, yet InvertPointer is not called while disabling is set.
  EXPECT_THAT(bird.calls, ElementsAre("Start(0x1000,1224,101000000)"));
}

TEST_F(MouseHookTest, InvertAndWrapAskTheLibraryAndTakeWhatItWroteBack) {
  hook.SetInvertPointer(true);
  hook.SetWrapPointer(true);
  platform.SetCursor(960, 540);
  hook.Start_MouseHook();
  Deliver(kWmMouseMove, 961, 540);
  // 100 and 200 are what the fake library writes back; the component's own scaling of 961,540
  // would have left 32802 and 32768.
  EXPECT_EQ(TCPMouseHook::LastMickeyX, 100);
  EXPECT_EQ(TCPMouseHook::LastMickeyY, 200);
  // With both filters set inverting wins, so it has to be switched off before the wrap filter can
  // act.
  hook.SetInvertPointer(false);
  Deliver(kWmMouseMove, 0, 540);     // left edge
  Deliver(kWmMouseMove, 1919, 540);  // right edge: Round(1919 * mx)
  Deliver(kWmMouseMove, 960, 540);   // inside: nothing
  EXPECT_THAT(bird.calls, ElementsAre("Start(0x1000,1224,001100000)",
                                      "InvertPointer(1,0,32802,32768,32768,32768,1)",
                                      "WrapPointer(1,0,0,32768)", "WrapPointer(1,0,65501,32768)"));
}

TEST_F(MouseHookTest, HidePointerAndSwapButtonsActAtOnceAndOnlyOnChange) {
  hook.SetHidePointer(true);
  hook.SetHidePointer(true);
  hook.SetHidePointer(false);
  hook.SetSwapButtons(true);
  // Windows keeps a display count for ShowCursor, so a repeated hide would need a second show to
  // bring the pointer back.
  EXPECT_THAT(platform.CallsNamed("ShowCursor"),
              ElementsAre("ShowCursor(false)", "ShowCursor(true)"));
  EXPECT_THAT(platform.CallsNamed("SwapMouseButton"), ElementsAre("SwapMouseButton(true)"));
  EXPECT_THAT(bird.calls, IsEmpty());  // the library hears filters only through UpdateHook
}

TEST_F(MouseHookTest, AFailingHandlerIsReportedWithReplyOne) {
  hook.Start_MouseHook();
  throw_from_handler = true;
  EXPECT_EQ(Deliver(kWmLButtonDown, 1, 1), 1);
  EXPECT_THAT(errors.errors, ElementsAre("handler failed"));
  // A message other than the hook's own gets reply 0 and does not reach the handler, so the count
  // below stays at the one event recorded before the throw.
  EXPECT_EQ(platform.SendMessage(hook.WindowHandle(), 0x0010, 0, 0), 0);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace kavolt
