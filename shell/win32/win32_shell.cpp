/*
 * Shows the program's own windows through plain Win32 calls: a tray icon with its menu, a list of
 * word candidates near the caret, a keyboard picture and a splash window that doubles as the About
 * window. They derive from Window, whose shared procedure finds the object in the window's user
 * data and calls its virtual OnMessage. What the user does leaves through std::function callbacks
 * and menu item clicks. Changes to the tray icon and the candidate list are posted to the window
 * concerned, so that the slow work runs from the message loop and not inside the caller. That
 * needs a running message loop on the thread that created the windows.
 */
#include "shell/win32/win32_shell.h"

// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "platform/win32/window_errors.h"

namespace kavolt::win32 {
namespace {

// Messages from WM_APP up are left to applications. The shell sends this one for mouse events on
// the icon.
constexpr UINT kTrayCallback = WM_APP + 10;
// The icon changed: shown from the message loop, never from inside a hook callback, where the
// shell (busy, or restarting) could keep the hook past Windows' limit.
constexpr UINT kTrayUpdate = WM_APP + 11;
// Above 0, because TrackPopupMenu returns 0 when nothing is chosen.
constexpr UINT kFirstCommand = 100;

// The minus sign makes CreateFontW match the height of the characters rather than of the whole
// cell. The caller owns the font.
HFONT Font(const wchar_t* face, int height, int weight) {
  return ::CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                       face);
}

// Takes over the font and deletes it after the old one is selected back, since a font must not be
// deleted while a device context uses it. Pass one made for this call, not a shared one.
void Text(HDC dc, int x, int y, const wchar_t* text, HFONT font, COLORREF colour) {
  HGDIOBJ old = ::SelectObject(dc, font);
  ::SetTextColor(dc, colour);
  ::SetBkMode(dc, TRANSPARENT);
  ::TextOutW(dc, x, y, text, static_cast<int>(wcslen(text)));
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

}  // namespace

// --- Window -------------------------------------------------------------------------------

Window::~Window() {
  // By now the derived part of the object is gone. Clearing the pointer first sends the messages
  // that DestroyWindow causes to DefWindowProcW instead of to this object.
  if (handle_) {
    ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    ::DestroyWindow(handle_);
  }
}

void Window::Create(const wchar_t* class_name, DWORD ex_style, DWORD style, int width, int height,
                    HBRUSH background) {
  WNDCLASSW description{};
  // The class is registered on first use and shared afterwards, as when the About window is made
  // while the splash window's class exists. The background given the first time therefore holds
  // for later windows of that class.
  if (!::GetClassInfoW(::GetModuleHandleW(nullptr), class_name, &description)) {
    description.lpfnWndProc = Procedure;
    description.hInstance = ::GetModuleHandleW(nullptr);
    description.lpszClassName = class_name;
    description.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = background;
    description.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kKeymapOnIcon));
    ::RegisterClassW(&description);
  }
  handle_ = ::CreateWindowExW(ex_style, class_name, L"Kavolt Writer", style, 0, 0, width, height,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
}

LRESULT Window::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(handle_, message, wparam, lparam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE brings the pointer that Create passed as the last argument of CreateWindowExW. A
  // message that comes earlier finds no pointer and gets the default handling below.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Set before CreateWindowExW returns, because OnMessage already needs Handle() for the
    // messages sent during creation.
    self->handle_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, wparam, lparam);
  return GuardWindowProcedure([&] { return self->OnMessage(message, wparam, lparam); }, 0);
}

// --- TrayRenderer -------------------------------------------------------------------------

TrayRenderer::TrayRenderer(TTrayIcon& icon, TApplication& application)
    : icon_(icon),
      application_(application),
      taskbar_created_(::RegisterWindowMessageW(L"TaskbarCreated")) {
  // taskbar_created_ has its value before this call, since OnMessage compares it with the messages
  // that arrive during creation.
  Create(L"KavoltWriterTray", WS_EX_TOOLWINDOW, WS_POPUP, 0, 0, nullptr);
  // Run elevated, the program would not hear Explorer's "TaskbarCreated" (sent from below its
  // integrity level) and lose its icon when Explorer restarts. Windows 7 and later only.
  using Filter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  // Looked up at run time: a direct import would keep the program from starting on a Windows that
  // lacks the function.
  if (auto filter = reinterpret_cast<Filter>(reinterpret_cast<void*>(
          ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")))) {
    filter(Handle(), taskbar_created_, 1 /* MSGFLT_ALLOW */, nullptr);
  }
  // Several changes in a row lead to one update, because Update reads the icon's state when it
  // runs. If the message cannot be posted, the update is made on the spot instead of being lost.
  icon_.OnChange = [this] {
    if (update_pending_) return;
    update_pending_ = ::PostMessageW(Handle(), kTrayUpdate, 0, 0) != FALSE;
    if (!update_pending_) Update();
  };
  // Shows the state that the icon had before OnChange was connected.
  Update();
}

// The callback holds this, so it is dropped before the object goes. The icon is removed here
// because its window still exists; the base destructor destroys that afterwards.
TrayRenderer::~TrayRenderer() {
  icon_.OnChange = nullptr;
  if (added_) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = Handle();
    data.uID = 1;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
  }
}

// Brings the notification area in line with icon_ by adding, changing or deleting. The pair of
// hWnd and uID identifies the icon to the shell, so the destructor has to use the same one.
void TrayRenderer::Update() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = Handle();
  data.uID = 1;
  if (!icon_.Visible()) {
    if (added_) ::Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
    return;
  }
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = ::LoadIconW(
      ::GetModuleHandleW(nullptr),
      MAKEINTRESOURCEW(icon_.Picture() == TrayPicture::KeymapOn ? kKeymapOnIcon : kKeymapOffIcon));
  // Leaves the last unit of szTip as the terminating null that data{} put there: of 128 units at
  // most 127 are filled.
  const std::wstring hint = Wide(icon_.Hint()).substr(0, std::size(data.szTip) - 1);
  std::copy(hint.begin(), hint.end(), data.szTip);
  // A failed NIM_MODIFY leaves added_ true, as the icon was there before. A failed NIM_ADD leaves
  // it false, so the next Update tries to add it again.
  added_ = ::Shell_NotifyIconW(added_ ? NIM_MODIFY : NIM_ADD, &data) != FALSE || added_;
}

// Builds the native menu, calling itself for submenus, and notes in commands_ which item belongs
// to which number. The items must outlive the map's use, as it holds plain pointers to them.
HMENU TrayRenderer::Render(const TMenuItem& menu) {
  HMENU rendered = ::CreatePopupMenu();
  for (int i = 0; i < menu.Count(); ++i) {
    TMenuItem& item = const_cast<TMenuItem&>(menu[i]);
    if (!item.Visible) continue;
    // Captions are shown as they are: "&" is not an access key here.
    std::wstring caption;
    for (char16_t c : item.Caption) {
      // A doubled ampersand is drawn as one: "R&D" is passed as "R&&D".
      if (c == u'&') caption += L'&';
      caption += static_cast<wchar_t>(c);
    }
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_FTYPE;
    info.fType = item.RadioItem ? MFT_RADIOCHECK : MFT_STRING;
    info.fState = (item.Checked() ? MFS_CHECKED : 0) | (item.Enabled ? 0 : MFS_DISABLED);
    info.dwTypeData = caption.data();
    if (item.Count() > 0 || item.Submenu) {
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = Render(item);
    }
    // Has to come after the submenu is rendered, which adds to commands_ as well. If the first
    // item has two children, they get 100 and 101 and the item itself gets 102; a number taken
    // earlier would be used twice.
    info.wID = kFirstCommand + static_cast<UINT>(commands_.size());
    commands_[info.wID] = &item;
    ::InsertMenuItemW(rendered, static_cast<UINT>(::GetMenuItemCount(rendered)), TRUE, &info);
  }
  return rendered;
}

// OnPopup runs first, so that its changes to the menu are in what Render shows. Clearing commands_
// restarts the numbers and drops pointers from the previous menu. Making the window foreground
// before the menu and posting WM_NULL after it are the usual steps for a tray menu to close when
// the user clicks elsewhere. DestroyMenu frees the submenus too.
void TrayRenderer::PopUp() {
  if (!icon_.PopupMenu) return;
  if (icon_.OnPopup) application_.Guard(icon_.OnPopup);
  commands_.clear();
  HMENU menu = Render(*icon_.PopupMenu);
  POINT at{};
  ::GetCursorPos(&at);
  ::SetForegroundWindow(Handle());
  // TPM_RETURNCMD makes the call wait and return the chosen number instead of sending WM_COMMAND.
  const UINT command = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr));
  ::PostMessageW(Handle(), WM_NULL, 0, 0);
  ::DestroyMenu(menu);
  auto chosen = commands_.find(command);
  // The item pointer is copied into the lambda, so the click does not depend on commands_, which
  // another popup would clear.
  if (chosen != commands_.end()) application_.Guard([item = chosen->second] { item->Click(); });
}

LRESULT TrayRenderer::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // Explorer has started anew and its notification area no longer has the icon. Resetting added_
  // makes Update use NIM_ADD. The number is known at run time, so it cannot be a case label.
  if (message == taskbar_created_) {
    added_ = false;
    Update();
    return 0;
  }
  if (message == kTrayUpdate) {
    // Cleared before Update, so that a change made while it runs posts a new message.
    update_pending_ = false;
    Update();
    return 0;
  }
  if (message != kTrayCallback) return Window::OnMessage(message, wparam, lparam);
  // The icon is added without NIM_SETVERSION, so lparam is the mouse message itself.
  switch (static_cast<UINT>(lparam)) {
    case WM_LBUTTONDOWN:
      if (icon_.OnMouseDown) icon_.OnMouseDown(MouseButton::Left);
      break;
    case WM_MBUTTONDOWN:
      if (icon_.OnMouseDown) icon_.OnMouseDown(MouseButton::Middle);
      break;
    case WM_RBUTTONDOWN:
      if (icon_.OnMouseDown) icon_.OnMouseDown(MouseButton::Right);
      break;
    case WM_RBUTTONUP:
      PopUp();
      break;
    default:
      break;
  }
  return 0;
}

// --- CandidateWindowRenderer --------------------------------------------------------------

namespace {

constexpr UINT kPlaceCandidates = WM_APP + 20;
constexpr int kCandidatePoints = 13;  // the text's size, in points
constexpr int kCandidatePadding = 4;  // around the lines, at 96 dots per inch

// A font that shows every Indian script: Windows 10 and 11 have Nirmala UI; before, Mangal
// shows Devanagari and the system's font linking the rest.
HFONT ScriptFont(int height) {
  for (const wchar_t* face : {L"Nirmala UI", L"Mangal", L"Segoe UI", L"Tahoma"}) {
    HFONT font = Font(face, height, FW_NORMAL);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t chosen[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, chosen);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // CreateFontW does not fail for a face that is not installed; Windows picks a substitute.
    // Comparing the name of the face really selected shows whether this one exists.
    if (_wcsicmp(chosen, face) == 0) return font;
    ::DeleteObject(font);
  }
  return Font(L"MS Shell Dlg 2", height, FW_NORMAL);
}

ScreenRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The monitor's own dots per inch (Windows 8.1 and later); the system's before.
int MonitorDpi(HMONITOR monitor, int system_dpi) {
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Looked up on the first call and kept. The library stays loaded because the pointer into it
  // remains in use.
  static const auto get_dpi = [] {
    HMODULE shcore = ::LoadLibraryW(L"shcore.dll");
    return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                        reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  UINT x = 0, y = 0;
  if (get_dpi && SUCCEEDED(get_dpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && y >= 96)
    return static_cast<int>(y);
  return system_dpi;
}

}  // namespace

CandidateWindowRenderer::CandidateWindowRenderer() {
  HDC screen = ::GetDC(nullptr);
  system_dpi_ = std::max(96, ::GetDeviceCaps(screen, LOGPIXELSY));
  ::ReleaseDC(nullptr, screen);
  // A window class accepts a system colour number plus one in place of a brush.
  Create(L"KavoltWriterCandidates", WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
         WS_POPUP | WS_BORDER, 0, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
}

void CandidateWindowRenderer::ShowCandidates(const CandidateList& list) {
  // A list that comes before the posted message is handled replaces this one, and Place then shows
  // the newer.
  list_ = list;
  ::PostMessageW(Handle(), kPlaceCandidates, 0, 0);
}

// One and a half times the text height. At 96 dots per inch 13 points are 17 pixels, and 17 * 3 /
// 2 gives 25.
int CandidateWindowRenderer::LineHeight() const {
  return ::MulDiv(kCandidatePoints, dpi_, 72) * 3 / 2;
}

ScreenRect CandidateWindowRenderer::Anchor() const {
  // The caret of the window typed in; without one, its focused control; else the pointer.
  ScreenRect anchor;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  HWND front = ::GetForegroundWindow();
  const bool known =
      front != nullptr && ::GetGUIThreadInfo(::GetWindowThreadProcessId(front, nullptr), &info);
  if (known && info.hwndCaret != nullptr) {
    // rcCaret is relative to the client area of the caret's window; mapping its two corners to a
    // null window gives screen pixels.
    RECT caret = info.rcCaret;
    ::MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
    anchor = FromRect(caret);
  } else if (known && info.hwndFocus != nullptr) {
    RECT control{};
    ::GetWindowRect(info.hwndFocus, &control);
    anchor = FromRect(control);
  } else {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    // A point has no size, so it gets a box one pixel wide and one line high, like a caret.
    anchor = {pointer.x, pointer.y, pointer.x + 1, pointer.y + LineHeight()};
  }
  return anchor;
}

void CandidateWindowRenderer::Place() {
  // An empty list is the request to hide the window, and there is then no caret to follow.
  if (list_.words.empty()) {
    ::KillTimer(Handle(), kFollowCaretTimer);
    ::ShowWindow(Handle(), SW_HIDE);
    return;
  }
  lines_ = CandidateLines(list_);
  const ScreenRect anchor = Anchor();
  // Kept for the WM_TIMER case, which calls Place again once the anchor differs. Setting the timer
  // again under the same number restarts it and does not add a second.
  anchor_ = anchor;
  // The application moves its caret once it has handled the keystrokes typed for this list,
  // which may be after this: the window follows it while it shows.
  ::SetTimer(Handle(), kFollowCaretTimer, kFollowCaretMs, nullptr);
  // Sized for the monitor it shows on.
  RECT at{anchor.left, anchor.top, anchor.right, anchor.bottom};
  HMONITOR monitor_of_anchor = ::MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST);
  const int dpi = MonitorDpi(monitor_of_anchor, system_dpi_);
  // dpi_ starts at 96, so on a 96 dpi monitor the null test is what gets the first font made.
  // LineHeight and the padding below use dpi_, so it has to be updated before them.
  if (dpi != dpi_ || font_ == nullptr) {
    if (font_) ::DeleteObject(font_);
    dpi_ = dpi;
    font_ = ScriptFont(::MulDiv(kCandidatePoints, dpi_, 72));
  }
  // As wide as the widest line, as high as the lines.
  const int padding = ::MulDiv(kCandidatePadding, dpi_, 96);
  int width = 0;
  HDC dc = ::GetDC(Handle());
  HGDIOBJ old = ::SelectObject(dc, font_);
  for (const std::u16string& line : lines_) {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(line.c_str()),
                            static_cast<int>(line.size()), &extent);
    width = std::max(width, static_cast<int>(extent.cx));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
  // Paint starts the text 2 * padding from the left, which leaves as much on the right of the
  // widest line. For three lines at 96 dpi the padding is 4, so 16 is added to the width and the
  // height is 3 * 25 + 2 * 4 = 83.
  width += 4 * padding;
  const int height = static_cast<int>(lines_.size()) * LineHeight() + 2 * padding;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(monitor_of_anchor, &monitor);
  // rcWork is the monitor without the taskbar.
  const ScreenRect placed = PlaceCandidateWindow(anchor, width, height, FromRect(monitor.rcWork));
  ::SetWindowPos(Handle(), HWND_TOPMOST, placed.left, placed.top, placed.Width(), placed.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::InvalidateRect(Handle(), nullptr, TRUE);
  if (OnShown) OnShown(placed, anchor);
}

void CandidateWindowRenderer::Paint(HDC dc) {
  const int padding = ::MulDiv(kCandidatePadding, dpi_, 96);
  RECT client{};
  ::GetClientRect(Handle(), &client);
  HGDIOBJ old = ::SelectObject(dc, font_);
  ::SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The click test in OnMessage reverses this sum, so the two must change together. At 96 dpi
    // row 2 starts at 4 + 2 * 25 = 54.
    const int top = padding + static_cast<int>(i) * LineHeight();
    // A highlight index beyond the words marks no line, even where lines_ has an entry for it.
    const bool highlighted = i == list_.highlight && i < list_.words.size();
    if (highlighted) {
      RECT row{client.left, top, client.right, top + LineHeight()};
      ::FillRect(dc, &row, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    const bool typed = i == lines_.size() - 1;
    ::SetTextColor(dc, ::GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT
                                     : typed     ? COLOR_GRAYTEXT
                                                 : COLOR_WINDOWTEXT));
    ::TextOutW(dc, 2 * padding, top + LineHeight() / 6,
               reinterpret_cast<const wchar_t*>(lines_[i].c_str()),
               static_cast<int>(lines_[i].size()));
  }
  ::SelectObject(dc, old);
}

LRESULT CandidateWindowRenderer::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kPlaceCandidates:
      Place();
      return 0;
    case WM_TIMER:
      // While the anchor stays put a tick costs one query and no redraw. The list is tested too,
      // because a tick already in the queue survives KillTimer.
      if (wparam == kFollowCaretTimer && !list_.words.empty() && !(Anchor() == anchor_)) Place();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // the focus stays in the window typed in
    case WM_LBUTTONDOWN: {
      // The cast to short restores the sign of the coordinate. At 96 dpi a click at y = 60 gives
      // 56, and 56 / 25 is row 2. A click at y = 2 gives -2, which would also divide to row 0, so
      // negative values are sent past the last line.
      const int y = static_cast<short>(HIWORD(lparam)) - ::MulDiv(kCandidatePadding, dpi_, 96);
      const std::size_t row = y < 0 ? lines_.size() : static_cast<std::size_t>(y / LineHeight());
      // Lines after the words are not candidates, so clicks on them are ignored.
      if (row < list_.words.size() && OnPick) OnPick(row);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(Handle(), &paint);
      Paint(dc);
      ::EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_DESTROY:
      if (font_) ::DeleteObject(font_);
      font_ = nullptr;
      return 0;
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

// --- KeyboardPictureWindow ----------------------------------------------------------------

KeyboardPictureWindow::KeyboardPictureWindow() {
  // Never activated, not even when dragged: the editor keeps the focus and the keys.
  Create(L"KavoltWriterKeyboard", WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WS_POPUP,
         647, 180, ::GetSysColorBrush(COLOR_BTNFACE));
}

KeyboardPictureWindow::~KeyboardPictureWindow() {
  if (picture_) picture_->Release();
}

// Returns the picture's size in pixels at the screen's resolution. An unknown extension, a failed
// allocation or data that cannot be decoded throws; picture_ is replaced after those checks, so
// the previous picture then stays.
std::pair<int, int> KeyboardPictureWindow::LoadPicture(const std::filesystem::path& file) {
  std::wstring extension = file.extension().wstring();
  for (wchar_t& c : extension)
    c = static_cast<wchar_t>(towlower(c));
  static const wchar_t* const kKnown[] = {L".jpg", L".jpeg", L".bmp", L".ico", L".emf", L".wmf"};
  if (std::find(std::begin(kKnown), std::end(kKnown), extension) == std::end(kKnown)) {
    // Drops the leading dot, since the message has its own; an empty extension has none to skip.
    std::string shown(extension.begin() + (extension.empty() ? 0 : 1), extension.end());
    throw std::runtime_error("Unknown picture file extension (." + shown + ")");
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) throw std::runtime_error("Out of memory while reading a picture");
  std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
  ::GlobalUnlock(memory);
  IStream* stream = nullptr;
  IPicture* picture = nullptr;
  // TRUE hands the memory to the stream, which frees it on its last Release, so it must not be
  // freed here as well.
  if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream)) ||
      FAILED(::OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(&picture)))) {
    if (stream) stream->Release();
    throw std::runtime_error("Bitmap image is not valid");
  }
  stream->Release();
  if (picture_) picture_->Release();
  picture_ = picture;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  HDC screen = ::GetDC(nullptr);
  // OLE measures in hundredths of a millimetre, 2540 to the inch: a width of 5080 at 96 dpi is 192
  // pixels.
  const int pixels_x = ::MulDiv(width, ::GetDeviceCaps(screen, LOGPIXELSX), 2540);
  const int pixels_y = ::MulDiv(height, ::GetDeviceCaps(screen, LOGPIXELSY), 2540);
  ::ReleaseDC(nullptr, screen);
  ::InvalidateRect(Handle(), nullptr, TRUE);
  return {pixels_x, pixels_y};
}

void KeyboardPictureWindow::SetBounds(int left, int top, int width, int height) {
  ::SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// SW_SHOWNOACTIVATE shows the window without taking the focus from the editor.
void KeyboardPictureWindow::SetVisible(bool visible) {
  ::ShowWindow(Handle(), visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void KeyboardPictureWindow::MakeTopmost() {
  ::SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                      ::GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_TOPMOST);
  ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void KeyboardPictureWindow::Paint(HDC dc, const RECT& area) {
  if (picture_) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // The picture is stretched to the client area. OLE pictures count y upwards from the bottom
    // edge, so the source starts at height and runs by -height; otherwise it would be drawn upside
    // down.
    picture_->Render(dc, 0, 0, area.right, area.bottom, 0, height, width, -height, nullptr);
    return;
  }
  // No picture yet: a blank keyboard, five rows of grey keys.
  HBRUSH key = ::CreateSolidBrush(RGB(0xC8, 0xC8, 0xC8));
  const int rows = 5;
  const int row_height = (area.bottom - 8) / rows;
  for (int row = 0; row < rows; ++row) {
    // Integer division gives rows 0 and 1 thirteen keys and rows 2 and 3 twelve. Row 4 is a single
    // bar half as wide as the window, starting at a quarter.
    const int keys = row == 4 ? 1 : 13 - row / 2;
    const int indent = row == 4 ? area.right / 4 : 4 + row * 10;
    // In a client area 647 wide, row 0 has (647 - 8) / 13 = 49 pixels per key. The 2 pixels taken
    // off at either side below leave gaps of 4 between keys.
    const int width = row == 4 ? area.right / 2 : (area.right - 2 * indent) / keys;
    for (int k = 0; k < keys; ++k) {
      RECT rect{indent + k * width + 2, 4 + row * row_height + 2, indent + (k + 1) * width - 2,
                4 + (row + 1) * row_height - 2};
      ::FillRect(dc, &rect, key);
    }
  }
  ::DeleteObject(key);
}

LRESULT KeyboardPictureWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(Handle(), &paint);
      RECT area;
      ::GetClientRect(Handle(), &area);
      Paint(dc, area);
      ::EndPaint(Handle(), &paint);
      return 0;
    }
    // The capture keeps the moves coming when the pointer leaves the window. Positions are read in
    // screen pixels because the window moves during the drag, and client coordinates would shift
    // with it.
    case WM_LBUTTONDOWN: {
      ::SetCapture(Handle());
      POINT at;
      ::GetCursorPos(&at);
      if (OnDragStart) OnDragStart(at.x, at.y);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Without the capture the pointer is just passing over the window, and no drag is under way.
      if (::GetCapture() == Handle()) {
        POINT at;
        ::GetCursorPos(&at);
        if (OnDragTo) OnDragTo(at.x, at.y);
      }
      return 0;
    case WM_LBUTTONUP:
      ::ReleaseCapture();  // which ends the drag, below
      return 0;
    // Reached when the button is released and also when another window takes the capture, so an
    // interrupted drag ends as well.
    case WM_CAPTURECHANGED:
      if (OnDragEnd) OnDragEnd();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    // The system uses the low four bits of wparam itself, so they are masked off before the
    // comparison.
    case WM_SYSCOMMAND:
      // Alt+F4 on the picture only closes what the user sees, never the program.
      if ((wparam & 0xFFF0) == SC_CLOSE) return 0;
      return Window::OnMessage(message, wparam, lparam);
    case WM_CLOSE:
      // The main window: a close request (a sign-out, the setup program) ends the program.
      ::PostQuitMessage(0);
      return 0;
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

// --- SplashWindow -------------------------------------------------------------------------

SplashWindow::SplashWindow() {
  // The drawing needs 321 by 188 pixels of client area; AdjustWindowRectEx turns that into the
  // size of the whole window.
  RECT frame{0, 0, 321, 188};
  ::AdjustWindowRectEx(&frame, WS_POPUP, FALSE, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  Create(L"KavoltWriterSplash", WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP,
         frame.right - frame.left, frame.bottom - frame.top,
         static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - 321) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - 188) / 2;
  ::SetWindowPos(Handle(), HWND_TOPMOST, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

// UpdateWindow paints at once, so the picture appears even if the message loop is not running yet.
void SplashWindow::Show() {
  ::ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  ::UpdateWindow(Handle());
}

// The loop handles messages for the whole thread, so the other windows keep working meanwhile. It
// ends when OnMessage sets closed_, or on WM_QUIT, which GetMessageW has then removed from the
// queue and which has to be posted again with its exit code.
void SplashWindow::ShowModal() {
  closed_ = false;
  ::ShowWindow(Handle(), SW_SHOW);
  MSG message;
  while (!closed_ && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (!closed_)
    ::PostQuitMessage(static_cast<int>(message.wParam));  // leave the quit for the main loop
  ::ShowWindow(Handle(), SW_HIDE);
}

void SplashWindow::Paint(HDC dc) {
  // The logo: a blue tile with the K of Kavolt.
  HBRUSH tile = ::CreateSolidBrush(RGB(0x1E, 0x5A, 0xD8));
  RECT logo{8, 8, 107, 92};
  ::FillRect(dc, &logo, tile);
  ::DeleteObject(tile);
  Text(dc, 34, 10, L"K", Font(L"Arial Black", 64, FW_BLACK), RGB(0xFF, 0xFF, 0xFF));
  Text(dc, 118, 66, L"Writer", Font(L"Arial Black", 29, FW_BLACK), RGB(0x1E, 0x5A, 0xD8));
  Text(dc, 42, 173, L"Kavolt Writer, made by its team", Font(L"Arial Black", 11, FW_BLACK),
       RGB(0, 0, 0));
  // Text deletes the font it is given, so each call gets a copy made from the stock font's
  // description.
  HFONT normal = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW description{};
  ::GetObjectW(normal, sizeof description, &description);
  Text(dc, 0, 106, L"kavolt.example", ::CreateFontIndirectW(&description), RGB(0, 0, 0));
  Text(dc, 200, 0, L"writer@kavolt.example", ::CreateFontIndirectW(&description), RGB(0, 0, 0));
}

LRESULT SplashWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(Handle(), &paint);
      Paint(dc);
      ::EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_MOUSEMOVE:  // the pointer entered it
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_CLOSE:
      // Ends the loop of ShowModal; after a plain Show it has no effect. The window is hidden and
      // not destroyed, even on WM_CLOSE, so the object can be shown again.
      closed_ = true;
      Hide();
      return 0;
    default:
      return Window::OnMessage(message, wparam, lparam);
  }
}

// Uses a window of its own, separate from splash_, which is destroyed on return.
void Shell::ShowAboutModal() {
  SplashWindow about;
  about.ShowModal();
}

}  // namespace kavolt::win32
