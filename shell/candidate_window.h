// What the candidate window shows and where: portable, so that the rules are tested without
// Windows; shell/win32 draws it.
#pragma once

#include <string>
#include <vector>

#include "engine/key_result.h"

namespace kavolt {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// The window's lines: each candidate after its digit ("1 भारत"), then the Latin letters typed.
std::vector<std::u16string> CandidateLines(const CandidateList& list);

// Where a window of this size goes for a caret (or control) at anchor: its left edge at the
// anchor's, below it, or above it when there is no room below; always inside the work area.
ScreenRect PlaceCandidateWindow(const ScreenRect& anchor, int width, int height,
                                const ScreenRect& work_area);

}  // namespace kavolt
