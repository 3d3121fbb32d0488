/*
 * Builds the candidate window's text and works out its rectangle, by plain computation on the
 * arguments with no state kept.
 */
#include "shell/candidate_window.h"

#include <algorithm>

#include "engine/utf.h"

namespace kavolt {

std::vector<std::u16string> CandidateLines(const CandidateList& list) {
  std::vector<std::u16string> lines;
  for (std::size_t i = 0; i < list.words.size(); ++i) {
    lines.push_back(std::u16string(1, static_cast<char16_t>(u'1' + i)) + u" " +
                    Utf8ToUtf16(list.words[i]));
  }
  lines.push_back(Utf8ToUtf16(list.typed));
  return lines;
}

ScreenRect PlaceCandidateWindow(const ScreenRect& anchor, int width, int height,
                                const ScreenRect& work_area) {
  // Shrinking to the work area first keeps each clamp's lower bound no greater than its upper one,
  // as std::clamp requires.
  width = std::min(width, work_area.Width());
  height = std::min(height, work_area.Height());
  int top = anchor.bottom;
  // With a work area of 0 to 1000, an anchor of 950 to 970 and height 100, below would end at
  // 1070, so top becomes 850.
  if (top + height > work_area.bottom && anchor.top - height >= work_area.top)
    top = anchor.top - height;
  top = std::clamp(top, work_area.top, work_area.bottom - height);
  const int left = std::clamp(anchor.left, work_area.left, work_area.right - width);
  return {left, top, left + width, top + height};
}

}  // namespace kavolt
