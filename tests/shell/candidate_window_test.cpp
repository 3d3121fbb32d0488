/*
 * Checks the text lines of the candidate list and the spot where its window goes. Both are plain
 * functions of their arguments, so no window is opened.
 */
#include "shell/candidate_window.h"

#include <gtest/gtest.h>

#include "engine/utf.h"

namespace kavolt {
namespace {

TEST(CandidateLines, NumberTheCandidatesAndEndWithTheLettersTyped) {
  const CandidateList list{{"भारत", "भरत"}, "bharat", 1};
  std::vector<std::string> lines;
  for (const std::u16string& line : CandidateLines(list))
    lines.push_back(Utf16ToUtf8(line));
  EXPECT_EQ(lines, (std::vector<std::string>{"1 भारत", "2 भरत", "bharat"}));
}

// The rectangles give left, top, right and bottom, in that order.
struct PlacementCase {
  const char* name;
  ScreenRect anchor;
  int width, height;
  ScreenRect placed;
};

TEST(PlaceCandidateWindow, BelowTheCaretOrAboveItAndNeverOffTheWorkArea) {
  const ScreenRect work{0, 0, 1366, 728};  // a taskbar below
  // Below the caret, the top is the anchor's bottom: 220 + 150 = 370. Near the bottom, 670 + 150 =
  // 820 passes 728, so the window ends at the anchor's top: 650 - 150 = 500. At the right edge,
  // left becomes 1366 - 120 = 1246. When neither side has room, it sits on the lower edge: 728 -
  // 150 = 578.
  const PlacementCase cases[] = {
      {"below the caret line", {100, 200, 101, 220}, 120, 150, {100, 220, 220, 370}},
      {"above it near the bottom", {100, 650, 101, 670}, 120, 150, {100, 500, 220, 650}},
      {"moved left at the right edge", {1300, 200, 1301, 220}, 120, 150, {1246, 220, 1366, 370}},
      {"inside at the left edge", {-50, 200, -49, 220}, 120, 150, {0, 220, 120, 370}},
      {"a control as high as the screen", {10, 0, 500, 728}, 120, 150, {10, 578, 130, 728}},
      {"larger than the work area", {10, 10, 11, 30}, 2000, 900, {0, 0, 1366, 728}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(PlaceCandidateWindow(c.anchor, c.width, c.height, work), c.placed) << c.name;
  }
  // A second monitor to the left: its own work area.
  EXPECT_EQ(PlaceCandidateWindow({-1900, 500, -1899, 520}, 120, 150, {-1920, 0, 0, 1040}),
            (ScreenRect{-1900, 520, -1780, 670}));
}

}  // namespace
}  // namespace kavolt
