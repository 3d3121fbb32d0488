// The on-screen keyboard window (Form5): a borderless, stay-on-top picture of the active
// layout's keyboard, placed near the top of the screen and dragged by the picture. Here its
// placement and behaviour; the Windows shell draws it.
//
// It is dragged by our own code, not by answering the hit test as a caption: the system's move
// loop activates the window, and the editor would lose the focus and the next keys.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace kavolt {

// What the window itself must do on screen.
class KeyboardWindow {
 public:
  virtual ~KeyboardWindow() = default;
  // Loads and shows the picture; answers its size in pixels. Throws std::runtime_error for a
  // file it cannot decode ("Unknown picture file extension (.xyz)" for an unknown kind).
  virtual std::pair<int, int> LoadPicture(const std::filesystem::path& file) = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetVisible(bool visible) = 0;
  // Stay-on-top style, then SetWindowPos(HWND_TOPMOST) without moving, sizing or activating.
  virtual void MakeTopmost() = 0;
};

class TForm5 {
 public:
  TForm5(Platform& platform, KeyboardWindow& window) : platform_(platform), window_(window) {}

  // Placement at creation: top 8, centred, the half pixel rounded to even.
  void TntFormCreate();
  // Loads the picture named display from the Display folder, if it exists, and centres the
  // window for it at top 20 (the half pixel dropped). Visibility is left as it is.
  // on_monitor_of: the window being typed in, whose monitor shows the picture (the primary
  // monitor for none).
  void keyitup(const std::filesystem::path& program_folder, const std::u16string& display,
               WindowHandle on_monitor_of = 0);
  // Centres the window, at top 20, on the monitor of the window being typed in.
  void PlaceOnMonitorOf(WindowHandle window);
  // A drag of the picture with the left button, in screen pixels: where the button went down,
  // each move of the pointer, and the release. The window follows without being activated.
  void StartDrag(int x, int y);
  void DragTo(int x, int y);
  void EndDrag() { dragging_ = false; }
  void SetVisible(bool visible);
  void MakeTopmost() { window_.MakeTopmost(); }

  int Left = 0;
  int Top = 0;
  int Width = 647;
  int Height = 180;
  bool Visible = false;

 private:
  Platform& platform_;
  KeyboardWindow& window_;
  bool dragging_ = false;
  int drag_x_ = 0;  // the pointer's offset from the window's corner
  int drag_y_ = 0;
};

}  // namespace kavolt
