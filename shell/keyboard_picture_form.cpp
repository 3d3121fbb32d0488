/*
 * Keeps the keyboard window's bounds in Left, Top, Width and Height and pushes them to the real
 * window after each change. Loading a picture sets the size, which the centring then uses.
 */
#include "shell/keyboard_picture_form.h"

#include <cmath>

namespace kavolt {

void TForm5::TntFormCreate() {
  Top = 8;
  // At a half, nearbyint in its default mode takes the even neighbour: a 1366 pixel screen and
  // width 647 give 359.5, so 360.
  Left = static_cast<int>(std::nearbyint((platform_.ScreenWidth() - Width) / 2.0));
  window_.SetBounds(Left, Top, Width, Height);
}

void TForm5::keyitup(const std::filesystem::path& program_folder, const std::u16string& display,
                     WindowHandle on_monitor_of) {
  const std::filesystem::path file = program_folder / "Display" / std::filesystem::path(display);
  if (display.empty() || !platform_.FileExists(file)) return;
  std::tie(Width, Height) = window_.LoadPicture(file);
  PlaceOnMonitorOf(on_monitor_of);
}

void TForm5::PlaceOnMonitorOf(WindowHandle window) {
  const ScreenArea area = platform_.MonitorWorkArea(window);
  Left = area.left + (area.right - area.left - Width) / 2;  // C++ division drops toward zero
  Top = area.top + 20;
  window_.SetBounds(Left, Top, Width, Height);
}

void TForm5::StartDrag(int x, int y) {
  dragging_ = true;
  // The offset stays fixed during the drag: pressed at 650 with Left 600, it is 50, so a move to
  // 700 puts Left at 650.
  drag_x_ = x - Left;
  drag_y_ = y - Top;
}

void TForm5::DragTo(int x, int y) {
  if (!dragging_) return;
  Left = x - drag_x_;
  Top = y - drag_y_;
  window_.SetBounds(Left, Top, Width, Height);
}

void TForm5::SetVisible(bool visible) {
  Visible = visible;
  window_.SetVisible(visible);
}

}  // namespace kavolt
