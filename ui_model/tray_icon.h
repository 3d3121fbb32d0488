// The notification-area icon as a plain object; the Windows shell shows it and follows every
// change.
#pragma once

#include <functional>
#include <string>

#include "ui_model/menu.h"

namespace kavolt {

enum class TrayPicture { KeymapOff, KeymapOn };
enum class MouseButton { Left, Right, Middle };

class TTrayIcon : public TObject {
 public:
  const std::u16string& Hint() const { return hint_; }
  bool Visible() const { return visible_; }
  TrayPicture Picture() const { return picture_; }
  void SetHint(std::u16string hint) { Change(hint_, std::move(hint)); }
  void SetVisible(bool visible) { Change(visible_, visible); }
  void SetPicture(TrayPicture picture) { Change(picture_, picture); }

  std::u16string BalloonTitle;
  TMenuItem* PopupMenu = nullptr;  // shown on a right-button release
  std::function<void(MouseButton)> OnMouseDown;
  // The popup menu is about to open, while the user's window is still in front.
  std::function<void()> OnPopup;
  // Told of every change of hint, visibility or picture.
  std::function<void()> OnChange;

 private:
  template <typename T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (OnChange) OnChange();
  }

  std::u16string hint_;
  bool visible_ = false;
  TrayPicture picture_ = TrayPicture::KeymapOff;
};

}  // namespace kavolt
