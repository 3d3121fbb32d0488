// The Windows side of the shell: the tray icon and its menus, the on-screen keyboard window and
// the splash/About window, each rendering the portable objects of the main form.
#pragma once

#include <olectl.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/candidate_window.h"
#include "shell/keyboard_picture_form.h"
#include "shell/main_form.h"
#include "shell/win32/settings_window.h"
#include "ui_model/application.h"
#include "ui_model/menu.h"
#include "ui_model/tray_icon.h"

namespace kavolt::win32 {

// Resource identifiers of the two tray pictures (resources.rc).
inline constexpr int kKeymapOnIcon = 1;
inline constexpr int kKeymapOffIcon = 2;

// A window of our own class whose messages go to a member function.
class Window {
 public:
  virtual ~Window();
  HWND Handle() const { return handle_; }

 protected:
  void Create(const wchar_t* class_name, DWORD ex_style, DWORD style, int width, int height,
              HBRUSH background);
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HWND handle_ = nullptr;
};

// Shows the tray icon object in the notification area and its menu on a right-button release.
class TrayRenderer : public Window {
 public:
  TrayRenderer(TTrayIcon& icon, TApplication& application);
  ~TrayRenderer() override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Update();
  void PopUp();
  HMENU Render(const TMenuItem& menu);

  TTrayIcon& icon_;
  TApplication& application_;
  bool added_ = false;
  bool update_pending_ = false;  // posted to its own window
  UINT taskbar_created_;
  std::map<UINT, TMenuItem*> commands_;
};

// The on-screen keyboard window (the program's main window: closing it ends the program).
class KeyboardPictureWindow : public Window, public KeyboardWindow {
 public:
  KeyboardPictureWindow();
  ~KeyboardPictureWindow() override;

  std::pair<int, int> LoadPicture(const std::filesystem::path& file) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void MakeTopmost() override;

  // The left button's press, the pointer's moves while it is held, and its release, in
  // screen pixels: the form drags the window.
  std::function<void(int x, int y)> OnDragStart;
  std::function<void(int x, int y)> OnDragTo;
  std::function<void()> OnDragEnd;

 private:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint(HDC dc, const RECT& area);

  IPicture* picture_ = nullptr;
};

// The candidate window: top-most, never active, never in the taskbar, at the caret of the
// window typed in. ShowCandidates only keeps the list and posts itself a message, so that it is
// placed and drawn after the hook has returned.
class CandidateWindowRenderer : public Window, public CandidateDisplay {
 public:
  CandidateWindowRenderer();
  void ShowCandidates(const CandidateList& list) override;

  // The user clicked candidate i.
  std::function<void(std::size_t i)> OnPick;
  // Where it was shown, and the caret (or control) it was placed at, in screen pixels.
  std::function<void(const ScreenRect& window, const ScreenRect& anchor)> OnShown;

 private:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Place();
  // Where the window goes: the caret of the window typed in, its focused control, or the pointer.
  ScreenRect Anchor() const;
  void Paint(HDC dc);
  // The height of a line at the window's resolution.
  int LineHeight() const;

  static constexpr UINT_PTR kFollowCaretTimer = 1;
  static constexpr UINT kFollowCaretMs = 50;
  CandidateList list_;
  ScreenRect anchor_;  // where it was placed last
  std::vector<std::u16string> lines_;
  HFONT font_ = nullptr;  // for dpi_, made when first shown
  int dpi_ = 96;
  int system_dpi_ = 96;
};

// The splash window, which also serves as the About window.
class SplashWindow : public Window {
 public:
  SplashWindow();
  void Show();
  void Hide() { ::ShowWindow(Handle(), SW_HIDE); }
  // Shows the window and runs a message loop until it closes.
  void ShowModal();

 private:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint(HDC dc);
  bool closed_ = false;
};

class Shell : public ShellWindows {
 public:
  explicit Shell(SplashWindow& splash) : splash_(splash) {}
  void HideSplash() override { splash_.Hide(); }
  void ShowAboutModal() override;
  void ShowSettingsModal(SettingsHost& host) override { settings_.ShowModal(host); }
  void BringSettingsToFront() override { settings_.BringToFront(); }

 private:
  SplashWindow& splash_;
  SettingsWindow settings_;
};

}  // namespace kavolt::win32
