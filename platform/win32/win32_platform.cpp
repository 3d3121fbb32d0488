#include "platform/win32/win32_platform.h"

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>

#include <array>
#include <cstring>
#include <fstream>

#include <future>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/win32/wide.h"
#include "platform/win32/window_errors.h"

namespace kavolt {
namespace {

using win32::GuardWindowProcedure;

// Handles cross the portable interface as plain integers, and 0 turns into a null HWND here.
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

using win32::Wide;
// Copies unit by unit, so surrogate pairs survive unchanged. A caller passing a wchar_t array or
// pointer gets the text up to its first null, as the wstring is built that way.
std::u16string Narrow(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// The handlers of our hidden windows. Only the GUI thread creates and uses them.
std::map<HWND, MessageHandler>& HiddenWindows() {
  static std::map<HWND, MessageHandler> windows;
  return windows;
}

// A window is missing from the map while CreateWindowExW is still running, and again once
// DeallocateHWnd has erased it. Messages sent at those times, such as WM_CREATE and WM_DESTROY,
// get the default handling instead of reaching the handler.
LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto found = HiddenWindows().find(window);
  if (found == HiddenWindows().end()) return ::DefWindowProcW(window, message, wparam, lparam);
  // A copy: the handler may destroy its own window.
  MessageHandler handler = found->second;
  return GuardWindowProcedure([&] { return handler(message, wparam, lparam); }, 0);
}

constexpr wchar_t kHiddenWindowClass[] = L"KavoltWriterHiddenWindow";

// Our thread's key state follows the keys our hook sees from the moment we start, but keys
// toggled before that (a Scroll Lock light already on) it never saw. So once, at the first
// read, it takes over the state of the thread the user is typing into.
void AdoptForegroundKeyState() {
  static bool adopted = false;
  if (adopted) return;
  // Set before the attempt, so there is one try per process: if no foreground thread can be
  // attached now, later reads do not try again.
  adopted = true;
  const DWORD self = ::GetCurrentThreadId();
  const DWORD foreground = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
  // A thread cannot be attached to itself, and with our own window in front its key state is
  // already ours.
  if (foreground == 0 || foreground == self || !::AttachThreadInput(self, foreground, TRUE)) {
    return;
  }
  BYTE state[256];
  // While attached, the two threads share one key state, so this reads the other thread's. The
  // write comes after detaching, when it changes our own table alone.
  const bool read = ::GetKeyboardState(state) != FALSE;
  ::AttachThreadInput(self, foreground, FALSE);
  if (read) ::SetKeyboardState(state);
}

// The length is what the API returned: characters without the terminator, or 0 on failure, which
// gives an empty string. The cast relies on wchar_t being 16 bits wide, as it is on Windows.
std::u16string FromBuffer(const std::vector<wchar_t>& buffer, int length) {
  if (length <= 0) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()),
                        static_cast<std::size_t>(length));
}

}  // namespace

std::int16_t Win32Platform::GetKeyState(int virtual_key) {
  AdoptForegroundKeyState();
  return ::GetKeyState(virtual_key);
}

// Fills the whole 256-key table as the calling thread sees it. On false the contents of state are
// not to be used.
bool Win32Platform::GetKeyboardState(KeyboardState& state) {
  // Inside a low-level hook the key state is not yet synchronised: GetKeyState first makes the
  // system bring it up to date.
  AdoptForegroundKeyState();
  ::GetKeyState(0);
  return ::GetKeyboardState(state.data()) != FALSE;
}

unsigned Win32Platform::MapVirtualKeyW(unsigned code, unsigned map_type) {
  return ::MapVirtualKeyW(code, map_type);
}

// The result is Windows' own: 0 for no translation, a positive count of characters, or a negative
// number for a dead key. The buffer starts zeroed and is copied whichever it is, so chars never
// keeps values from an earlier call.
int Win32Platform::ToAscii(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                           std::array<char16_t, 2>& chars, unsigned flags) {
  WORD buffer[2] = {0, 0};
  int result = ::ToAscii(virtual_key, scan_code, state.data(), buffer, flags);
  chars = {static_cast<char16_t>(buffer[0]), static_cast<char16_t>(buffer[1])};
  return result;
}

// Zero is a normal answer, for instance while activation passes from one window to another.
WindowHandle Win32Platform::GetForegroundWindow() {
  return reinterpret_cast<WindowHandle>(::GetForegroundWindow());
}

// The capacity counts the terminator, so 256 yields at most 255 characters; a longer name is cut.
// It must not be negative, since it also sizes the buffer.
std::u16string Win32Platform::GetClassNameW(WindowHandle window, int capacity) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
  return FromBuffer(buffer, ::GetClassNameW(ToHwnd(window), buffer.data(), capacity));
}

std::u16string Win32Platform::GetWindowTextW(WindowHandle window, int capacity) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
  return FromBuffer(buffer, ::GetWindowTextW(ToHwnd(window), buffer.data(), capacity));
}

// Reads the key's state at the moment of the call rather than the state that follows the thread's
// message queue, so it needs no AdoptForegroundKeyState.
std::int16_t Win32Platform::GetAsyncKeyState(int virtual_key) {
  return ::GetAsyncKeyState(virtual_key);
}

// Thread 0 means the calling thread.
KeyboardLayoutHandle Win32Platform::GetKeyboardLayout(std::uint32_t thread) {
  return reinterpret_cast<KeyboardLayoutHandle>(::GetKeyboardLayout(thread));
}

// Gives the calling thread's layout as eight hexadecimal digits, such as 00000409 for US English;
// KL_NAMELENGTH includes the terminator.
std::u16string Win32Platform::GetKeyboardLayoutNameW() {
  wchar_t name[KL_NAMELENGTH] = {};
  if (!::GetKeyboardLayoutNameW(name)) return {};
  return Narrow(name);
}

unsigned Win32Platform::MapVirtualKeyExW(unsigned code, unsigned map_type,
                                         KeyboardLayoutHandle layout) {
  return ::MapVirtualKeyExW(code, map_type, reinterpret_cast<HKL>(layout));
}

// key_data has the form of a key message's lparam, with the scan code in bits 16 to 23: scan code
// 0x1E is passed as 0x001E0000.
std::u16string Win32Platform::GetKeyNameTextW(std::int32_t key_data, int capacity) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
  return FromBuffer(buffer, ::GetKeyNameTextW(key_data, buffer.data(), capacity));
}

// Like ToAscii, but translates with the given layout instead of the thread's current one, and has
// room for three words.
int Win32Platform::ToAsciiEx(unsigned virtual_key, unsigned scan_code, const KeyboardState& state,
                             std::array<char16_t, 3>& chars, unsigned flags,
                             KeyboardLayoutHandle layout) {
  WORD buffer[3] = {0, 0, 0};
  const int result = ::ToAsciiEx(virtual_key, scan_code, state.data(), buffer, flags,
                                 reinterpret_cast<HKL>(layout));
  chars = {static_cast<char16_t>(buffer[0]), static_cast<char16_t>(buffer[1]),
           static_cast<char16_t>(buffer[2])};
  return result;
}

void Win32Platform::keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code,
                                std::uint32_t flags, std::uintptr_t extra_info) {
  ::keybd_event(virtual_key, scan_code, flags, extra_info);
}

void Win32Platform::PostQuitMessage(int exit_code) { ::PostQuitMessage(exit_code); }

// The result says whether the window was visible before the call, not whether the call worked.
bool Win32Platform::ShowWindow(WindowHandle window, int command) {
  return ::ShowWindow(ToHwnd(window), command) != FALSE;
}

void Win32Platform::ShellExecuteW(WindowHandle owner, std::u16string_view verb,
                                  std::u16string_view file, int show) {
  // The shell wants COM on the calling thread, which may be a worker of ours.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ::ShellExecuteW(ToHwnd(owner), Wide(verb).c_str(), Wide(file).c_str(), nullptr, nullptr, show);
  // S_FALSE, for a thread that already had COM, counts as success and must be balanced too. A
  // thread already in another COM mode makes the first call fail, and then there is nothing of
  // ours to undo.
  if (SUCCEEDED(com)) ::CoUninitialize();
}

bool Win32Platform::SetForegroundWindow(WindowHandle window) {
  return ::SetForegroundWindow(ToHwnd(window)) != FALSE;
}

// Unlike the API function, which returns the thread, this returns the process id, or 0 when the
// window does not exist.
std::uint32_t Win32Platform::GetWindowThreadProcessId(WindowHandle window) {
  DWORD process = 0;
  return ::GetWindowThreadProcessId(ToHwnd(window), &process) ? process : 0;
}

std::uint32_t Win32Platform::GetCurrentProcessId() { return ::GetCurrentProcessId(); }

// Creates a window on the calling thread, which must pump messages for the handler to be called
// and must also be the one to destroy it. Returns 0 if the class or the window cannot be created.
WindowHandle Win32Platform::AllocateHWnd(MessageHandler handler) {
  // A class name can be registered only once per module, so the static runs this for the first
  // window and later windows reuse the class.
  static const ATOM window_class = [] {
    WNDCLASSW description{};
    description.lpfnWndProc = HiddenWindowProc;
    description.hInstance = ::GetModuleHandleW(nullptr);
    description.lpszClassName = kHiddenWindowClass;
    return ::RegisterClassW(&description);
  }();
  if (!window_class) return 0;
  // A hidden top-level window, not a message-only one: broadcasts such as "TaskbarCreated"
  // reach it too.
  HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, kHiddenWindowClass, L"", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // Stored only after creation succeeds, so a failed call leaves no entry behind.
  if (window) HiddenWindows()[window] = std::move(handler);
  return reinterpret_cast<WindowHandle>(window);
}

// The handler is erased first, so the messages that DestroyWindow sends find no entry and go to
// DefWindowProcW. Windows lets only the thread that created a window destroy it.
void Win32Platform::DeallocateHWnd(WindowHandle window) {
  HiddenWindows().erase(ToHwnd(window));
  ::DestroyWindow(ToHwnd(window));
}

std::intptr_t Win32Platform::DefWindowProcW(WindowHandle window, unsigned message,
                                            std::uintptr_t wparam, std::intptr_t lparam) {
  return ::DefWindowProcW(ToHwnd(window), message, wparam, lparam);
}

// Every program that registers the same name gets the same number for the session, which is how a
// broadcast such as "TaskbarCreated" is recognised. Zero means failure.
unsigned Win32Platform::RegisterWindowMessageW(std::u16string_view name) {
  return ::RegisterWindowMessageW(Wide(name).c_str());
}

// Returns as soon as the message is queued; true does not mean that it has been handled.
bool Win32Platform::PostMessageW(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                 std::intptr_t lparam) {
  return ::PostMessageW(ToHwnd(window), message, wparam, lparam) != FALSE;
}

int Win32Platform::MessageBoxW(WindowHandle owner, std::u16string_view text,
                               std::u16string_view caption, unsigned type) {
  return ::MessageBoxW(ToHwnd(owner), Wide(text).c_str(), Wide(caption).c_str(), type);
}

// Sends one keyboard event and returns how many were inserted: 1, or 0 when the input was blocked.
unsigned Win32Platform::SendInput(const KeyboardInput& input) {
  INPUT record{};
  record.type = input.type;
  record.ki.wVk = input.wVk;
  record.ki.wScan = input.wScan;
  record.ki.dwFlags = input.dwFlags;
  record.ki.time = input.time;
  record.ki.dwExtraInfo = input.dwExtraInfo;
  return ::SendInput(1, &record, sizeof(INPUT));
}

int Win32Platform::ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }

int Win32Platform::ScreenHeight() { return ::GetSystemMetrics(SM_CYSCREEN); }

// The work area leaves out the taskbar and docked bars. Without a window, the primary monitor is
// used. Coordinates are those of the virtual screen, so left and top can be negative on a monitor
// placed left of or above the primary one.
ScreenArea Win32Platform::MonitorWorkArea(WindowHandle window) {
  HMONITOR monitor =
      window ? ::MonitorFromWindow(reinterpret_cast<HWND>(window), MONITOR_DEFAULTTOPRIMARY)
             : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(monitor, &info)) {
    // If the monitor cannot be queried, the whole primary screen stands in, taskbar included.
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

// On failure x and y keep the values the caller gave them.
bool Win32Platform::GetCursorPos(std::int32_t& x, std::int32_t& y) {
  POINT point{};
  if (!::GetCursorPos(&point)) return false;
  x = point.x;
  y = point.y;
  return true;
}

void Win32Platform::mouse_event(std::uint32_t flags, std::uint32_t dx, std::uint32_t dy,
                                std::uint32_t data, std::uintptr_t extra_info) {
  ::mouse_event(flags, dx, dy, data, extra_info);
}

// Windows keeps a display counter: each call moves it up or down by one and returns the new value,
// and the cursor shows while it is 0 or more. Calls to hide and to show must therefore balance.
int Win32Platform::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

// Milliseconds since the system started, wrapping to 0 after about 49.7 days. Subtracting two
// readings as unsigned numbers still gives the right interval across one wrap.
std::uint32_t Win32Platform::GetTickCount() { return ::GetTickCount(); }

// The tick is on the same clock as GetTickCount, so the difference of the two is the idle time. On
// failure tick is left unchanged.
bool Win32Platform::GetLastInputInfo(std::uint32_t& tick) {
  LASTINPUTINFO info{};
  info.cbSize = sizeof info;
  if (!::GetLastInputInfo(&info)) return false;
  tick = info.dwTime;
  return true;
}

// With no callback given, the ticks reach the window as WM_TIMER messages with the id in wparam.
// Setting an id the window already uses replaces that timer.
bool Win32Platform::SetTimer(WindowHandle window, std::uintptr_t id, unsigned interval_ms) {
  return ::SetTimer(ToHwnd(window), id, interval_ms, nullptr) != 0;
}

bool Win32Platform::KillTimer(WindowHandle window, std::uintptr_t id) {
  return ::KillTimer(ToHwnd(window), id) != FALSE;
}

// The result is the previous setting, true if the buttons were already swapped, and not a sign of
// success.
bool Win32Platform::SwapMouseButton(bool swap) {
  return ::SwapMouseButton(swap ? TRUE : FALSE) != FALSE;
}

ModuleHandle Win32Platform::LoadLibraryW(const std::filesystem::path& path) {
  return reinterpret_cast<ModuleHandle>(::LoadLibraryW(path.c_str()));
}

void* Win32Platform::GetProcAddress(ModuleHandle module, const char* name) {
  return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

bool Win32Platform::FreeLibrary(ModuleHandle module) {
  return ::FreeLibrary(reinterpret_cast<HMODULE>(module)) != FALSE;
}

// Separates a missing value from one of a type not handled here. If the key cannot be opened, the
// result is returned just as constructed. Once the key is open, the kind is NoValue until a value
// has been read; an empty value name stays at that, so the key's default value is not looked up.
RegistryValue Win32Platform::RegQueryValueExW(RegistryRoot root, std::u16string_view key,
                                              std::u16string_view value) {
  RegistryValue read;
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                      Wide(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return read;
  }
  read.kind = RegistryValue::Kind::NoValue;
  const std::wstring name = Wide(value);
  DWORD type = 0;
  DWORD size = 0;
  if (!value.empty() &&
      ::RegQueryValueExW(opened, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    // Registry strings may be stored without a terminator, so one zeroed character is added beyond
    // the reported size. "Ab" stored as 4 bytes gets a 6-byte buffer, and the conversion below
    // stops at the added zero. The second query is still told 4, which keeps the spare character
    // untouched.
    std::vector<BYTE> data(size + sizeof(wchar_t), 0);
    if (::RegQueryValueExW(opened, name.c_str(), nullptr, &type, data.data(), &size) ==
        ERROR_SUCCESS) {
      if (type == REG_SZ || type == REG_EXPAND_SZ) {
        read.kind = RegistryValue::Kind::Text;
        read.text = Narrow(reinterpret_cast<const wchar_t*>(data.data()));
      } else if (type == REG_DWORD && size == sizeof(DWORD)) {
        // The size test ensures that the four bytes copied below really came from the registry.
        read.kind = RegistryValue::Kind::Number;
        std::memcpy(&read.number, data.data(), sizeof(DWORD));
      } else {
        read.kind = RegistryValue::Kind::OtherType;
      }
    }
  }
  ::RegCloseKey(opened);
  return read;
}

// From Windows 8.1 on, the answer depends on the program's manifest: without an entry for the
// newer system, Windows reports 6.2.
std::optional<OsVersion> Win32Platform::GetVersionExW() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;  // 276: the basic record
  if (!::GetVersionExW(&info)) return std::nullopt;
  return OsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                   Narrow(info.szCSDVersion)};
}

std::filesystem::path Win32Platform::GetModuleFolder() {
  // 32768 characters cover the longest path Windows supports, so the name is not cut at MAX_PATH.
  std::vector<wchar_t> buffer(32768, L'\0');
  const DWORD length =
      ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
}

namespace {

// The integrity level of a process's token (its mandatory label's last sub-authority); none
// when the token cannot be read.
std::optional<DWORD> IntegrityLevel(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  // The first call is expected to fail; it only reports the size needed. If even that fails, size
  // stays 0 and no level is returned.
  DWORD size = 0;
  ::GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  std::optional<DWORD> level;
  if (size > 0 && ::GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
    // The label's SID pointer leads back into buffer, so the buffer must stay alive until the
    // sub-authority has been read.
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    const UCHAR count = *::GetSidSubAuthorityCount(label->Label.Sid);
    // A medium-level token has the SID S-1-16-8192: the count is 1, so index 0 is read and gives
    // 8192. The count check keeps the index from going below zero.
    if (count > 0) level = *::GetSidSubAuthority(label->Label.Sid, count - 1u);
  }
  ::CloseHandle(token);
  return level;
}

}  // namespace

// Returns the file name without its folder, or an empty string when the window is gone or its
// process cannot be opened or queried.
std::u16string Win32Platform::GetWindowExecutableName(WindowHandle window) {
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process_id);
  if (process_id == 0) return {};
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (!process) return {};
  wchar_t path[MAX_PATH * 2] = {};
  // Goes in as the buffer's capacity in characters and comes out as the length of the path,
  // without the terminator.
  DWORD length = MAX_PATH * 2;
  const bool named = ::QueryFullProcessImageNameW(process, 0, path, &length) != FALSE;
  ::CloseHandle(process);
  if (!named) return {};
  std::wstring name(path, length);
  // For C:\Apps\edit.exe the last separator is at index 7, so the first 8 characters go and
  // edit.exe remains.
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  return std::u16string(name.begin(), name.end());
}

bool Win32Platform::IsFullScreen(WindowHandle window) {
  HWND handle = reinterpret_cast<HWND>(window);
  // The desktop and the shell cover the screen too, and are not what the rule is for.
  if (!handle || handle == ::GetDesktopWindow() || handle == ::GetShellWindow()) return false;
  RECT area{};
  if (!::GetWindowRect(handle, &area)) return false;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoW(::MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor))
    return false;
  // Compares with the whole monitor, not its work area, so a maximised window above a taskbar does
  // not count: on a 1920 by 1080 monitor, a window from -8,-8 to 1928,1048 fails because 1048 is
  // less than 1080. Reaching past the edges is allowed.
  return area.left <= monitor.rcMonitor.left && area.top <= monitor.rcMonitor.top &&
         area.right >= monitor.rcMonitor.right && area.bottom >= monitor.rcMonitor.bottom;
}

// Asks the window's own thread for its focus, which GetFocus cannot do for another thread. If the
// thread cannot be queried or has no focused control, the window itself is returned, so a caller
// always has something to examine.
WindowHandle Win32Platform::GetFocusedControl(WindowHandle window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = ::GetWindowThreadProcessId(reinterpret_cast<HWND>(window), nullptr);
  if (thread == 0 || !::GetGUIThreadInfo(thread, &info) || !info.hwndFocus) return window;
  return reinterpret_cast<WindowHandle>(info.hwndFocus);
}

namespace {

// The system's edit control, and the one Windows Forms subclasses from it.
bool IsEditControl(HWND handle) {
  wchar_t name[64] = {};
  if (!handle || !::GetClassNameW(handle, name, 64)) return false;
  // Windows Forms adds a suffix of its own to the class name, so only the first 19 characters are
  // compared, ignoring case. The buffer is zeroed and holds 64 characters, so reading 19 stays
  // within it even for a short name.
  return ::lstrcmpiW(name, L"Edit") == 0 ||
         ::CompareStringOrdinal(name, 19, L"WindowsForms10.EDIT", 19, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool Win32Platform::IsPasswordEdit(WindowHandle control) {
  HWND handle = reinterpret_cast<HWND>(control);
  // The class is checked first because the low style bits mean different things in different
  // classes; ES_PASSWORD has its meaning only for an edit control.
  return IsEditControl(handle) && (::GetWindowLongW(handle, GWL_STYLE) & ES_PASSWORD) != 0;
}

namespace {

// Told of every focus change by an out-of-context event hook on a thread of its own, whose
// message loop the events come through. One watch per process.
struct PasswordFocusWatch;
// The hook callback takes no user pointer, so it finds its watch here. Set before the thread
// starts and cleared only after it has ended, so the callback needs no lock to read it.
PasswordFocusWatch* g_password_watch = nullptr;

struct PasswordFocusWatch {
  HWND notify = nullptr;
  UINT message = 0;
  DWORD thread_id = 0;
  std::thread thread;

  // WM_QUIT ends the GetMessageW loop, after which the thread removes its hook. The join has to
  // come before the pointer is cleared, because FocusMoved may still be using the watch until
  // then. If the hook could not be set, the thread has already been joined and the destructor has
  // nothing to do.
  ~PasswordFocusWatch() {
    if (!thread.joinable()) return;
    ::PostThreadMessageW(thread_id, WM_QUIT, 0, 0);
    thread.join();
    g_password_watch = nullptr;
  }
};

void CALLBACK FocusMoved(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (!g_password_watch) return;
  // An edit control's style tells whether it hides its text (IsPasswordEdit, asked as the focus
  // moves): what Wine's accessibility said of one was once wrong. Only an empty one is told of.
  if (IsEditControl(window)) {
    DWORD_PTR length = 0;
    if (::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 200, &length) &&
        length == 0) {
      ::PostMessageW(g_password_watch->notify, g_password_watch->message, kFocusOnEmptyField,
                     reinterpret_cast<LPARAM>(window));
    }
    return;
  }
  bool password = false;
  bool empty = false;
  IAccessible* accessible = nullptr;
  VARIANT item;
  ::VariantInit(&item);
  if (SUCCEEDED(::AccessibleObjectFromEvent(window, object, child, &accessible, &item)) &&
      accessible) {
    VARIANT state;
    ::VariantInit(&state);
    if (SUCCEEDED(accessible->get_accState(item, &state)) && state.vt == VT_I4)
      password = (state.lVal & STATE_SYSTEM_PROTECTED) != 0;
    ::VariantClear(&state);
    // A text box whose value is empty: a browser's empty text field.
    VARIANT role;
    ::VariantInit(&role);
    BSTR value = nullptr;
    if (SUCCEEDED(accessible->get_accRole(item, &role)) && role.vt == VT_I4 &&
        role.lVal == ROLE_SYSTEM_TEXT && SUCCEEDED(accessible->get_accValue(item, &value)))
      empty = value == nullptr || ::SysStringLen(value) == 0;
    ::SysFreeString(value);
    ::VariantClear(&role);
    accessible->Release();
  }
  ::VariantClear(&item);
  ::PostMessageW(g_password_watch->notify, g_password_watch->message,
                 (password ? kFocusOnPassword : 0) | (empty ? kFocusOnEmptyField : 0),
                 reinterpret_cast<LPARAM>(window));
}

}  // namespace

// Starts the watch and waits until the hook is known to be set or not. While a watch is running, a
// further call returns true and leaves the first window and message in place.
bool Win32Platform::WatchPasswordFocus(WindowHandle window, unsigned message) {
  if (password_watch_) return true;
  auto watch = std::make_shared<PasswordFocusWatch>();
  watch->notify = reinterpret_cast<HWND>(window);
  watch->message = message;
  g_password_watch = watch.get();
  std::promise<bool> started;
  std::future<bool> hooked = started.get_future();
  watch->thread = std::thread([&started, &watch = *watch] {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    MSG message_in{};
    ::PeekMessageW(&message_in, nullptr, 0, 0, PM_NOREMOVE);  // the queue WM_QUIT comes to
    // Written before the promise is fulfilled, so the thread that waits on the future is sure to
    // see it, and the destructor posts WM_QUIT to the right thread.
    watch.thread_id = ::GetCurrentThreadId();
    HWINEVENTHOOK hook =
        ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, FocusMoved, 0, 0,
                          WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    // Releases the caller waiting in hooked.get(). If there is no hook, the thread skips the loop
    // and ends, and the caller joins it.
    started.set_value(hook != nullptr);
    if (hook) {
      // Out-of-context events are delivered while the hooking thread fetches messages, so without
      // this loop FocusMoved would not be called. GetMessageW returns 0 for WM_QUIT and -1 for an
      // error, and both end the loop.
      while (::GetMessageW(&message_in, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message_in);
      ::UnhookWinEvent(hook);
    }
    ::CoUninitialize();
  });
  if (!hooked.get()) {
    watch->thread.join();
    g_password_watch = nullptr;
    return false;
  }
  // The type is hidden behind void, but ownership is shared with watch, so dropping the last
  // reference still runs ~PasswordFocusWatch and stops the thread.
  password_watch_ = std::shared_ptr<void>(watch, watch.get());
  return true;
}

// The presses arrive at the window as WM_HOTKEY with the id in wparam. The window must belong to
// the calling thread, and the call fails if the combination is already taken.
bool Win32Platform::RegisterHotKey(WindowHandle window, int id, unsigned modifiers,
                                   unsigned virtual_key) {
  return ::RegisterHotKey(reinterpret_cast<HWND>(window), id, modifiers, virtual_key) != FALSE;
}

bool Win32Platform::UnregisterHotKey(WindowHandle window, int id) {
  return ::UnregisterHotKey(reinterpret_cast<HWND>(window), id) != FALSE;
}

// Tells whether the window's process has a higher integrity level than ours, which matters because
// Windows keeps lower processes from sending input to higher ones. A window that no longer exists
// gives false.
bool Win32Platform::RunsAboveOurIntegrity(WindowHandle window) {
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process_id);
  if (process_id == 0) return false;
  // Windows before Vista has no integrity levels and refuses the limited right.
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  // Being refused access is taken as a sign of a higher level; another error, such as the process
  // having just ended, is not.
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  const std::optional<DWORD> theirs = IntegrityLevel(process);
  ::CloseHandle(process);
  const std::optional<DWORD> ours = IntegrityLevel(::GetCurrentProcess());
  // An elevated process's token is closed to us: that is itself the answer.
  if (!theirs) return ours.has_value();
  // An elevated process at 12288 against ours at 8192 gives true, and equal levels give false. If
  // our own level is unknown there is nothing to compare with, and the answer is false.
  return ours && *theirs > *ours;
}

// Writes below HKEY_CURRENT_USER only, creating the key if it is absent.
bool Win32Platform::RegSetString(std::u16string_view key, std::u16string_view value,
                                 std::u16string_view text) {
  HKEY opened = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &opened, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring data = Wide(text);
  // The size is in bytes and includes the terminator, as REG_SZ expects: "abc" is stored as (3 +
  // 1) * 2 = 8 bytes.
  const LONG result = ::RegSetValueExW(opened, Wide(value).c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(data.c_str()),
                                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(opened);
  return result == ERROR_SUCCESS;
}

// The aim is that the value is gone afterwards, so a key or value that was not there counts as
// success.
bool Win32Platform::RegDeleteValueW(std::u16string_view key, std::u16string_view value) {
  HKEY opened = nullptr;
  const LONG open =
      ::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, KEY_SET_VALUE, &opened);
  if (open == ERROR_FILE_NOT_FOUND) return true;
  if (open != ERROR_SUCCESS) return false;
  const LONG result = ::RegDeleteValueW(opened, Wide(value).c_str());
  ::RegCloseKey(opened);
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::filesystem::path Win32Platform::GetUserDataFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH + 1);
  // On success the length excludes the terminator and is at most 260 here. If the buffer is too
  // small, the call returns the size needed with the terminator, which is at least 262, so the
  // second test catches it. Zero means the variable is missing or empty.
  if (length == 0 || length > MAX_PATH) return {};
  return std::filesystem::path(std::wstring(folder, length));
}

// True only for the first holder of the name. A later process also gets a valid handle, but to the
// existing mutex, and the last error is what tells the two apart.
bool Win32Platform::CreateMutexW(std::u16string_view name) {
  // Never closed: the mutex lives as long as the process.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, Wide(name).c_str());
  return mutex != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS;
}

// Returns bare file names, not joined to the folder, in whatever order the file system lists them.
// Subfolders are left out, and an absent folder or no match gives an empty list.
std::vector<std::filesystem::path> Win32Platform::FindFiles(const std::filesystem::path& folder,
                                                            std::u16string_view pattern) {
  std::vector<std::filesystem::path> names;
  WIN32_FIND_DATAW found;
  const std::wstring query = (folder / Wide(pattern)).wstring();
  HANDLE search = ::FindFirstFileW(query.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

bool Win32Platform::FileExists(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<Files::FileStamp> Win32Platform::GetFileStamp(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // Size and time each come as two 32-bit halves. The high half is widened before the shift: 1 and
  // 5 give 4294967296 + 5 = 4294967301. The time counts units of 100 nanoseconds.
  return FileStamp{(std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                   (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                       data.ftLastWriteTime.dwLowDateTime};
}

std::optional<std::string> Win32Platform::ReadWholeFile(const std::filesystem::path& path) {
  // Others may read and write it meanwhile: an editor may hold a keymap open.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  // A casual-typing model is megabytes: grown chunk by chunk, it would be copied again and
  // again. The size is a hint only, as the file may change while it is read.
  LARGE_INTEGER size{};
  // From 1 GiB up nothing is reserved and the string simply grows as it is filled.
  if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30))
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  std::array<char, 65536> chunk;
  DWORD read = 0;
  bool ok = true;
  // A successful read of 0 bytes marks the end of the file, while ok turns false only on an error.
  // A file of 100000 bytes takes three reads: 65536, 34464 and 0.
  while ((ok = ::ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) !=
               FALSE) &&
         read > 0) {
    bytes.append(chunk.data(), read);
  }
  // Closing must not overwrite the reason a read failed.
  const DWORD error = ::GetLastError();
  ::CloseHandle(file);
  if (!ok) {
    ::SetLastError(error);
    return std::nullopt;
  }
  return bytes;
}

std::unique_ptr<std::istream> Win32Platform::OpenFileToRead(const std::filesystem::path& path) {
  // The C runtime opens it as ReadWholeFile does, letting others read and write meanwhile, and
  // leaves Windows' reason for a failure in GetLastError.
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!in->is_open()) return nullptr;
  return in;
}

// Empties the file if it exists, and lets no other program open it until the handle is closed.
// Windows reports failure as -1, which is turned into 0 so that callers can test the handle
// against zero.
FileHandle Win32Platform::CreateFileW(const std::filesystem::path& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<FileHandle>(file);
}

bool Win32Platform::WriteFile(FileHandle file, std::string_view bytes) {
  DWORD written = 0;
  // A partial write counts as failure, so true means that all the bytes were accepted.
  return ::WriteFile(ToHandle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) != FALSE &&
         written == bytes.size();
}

bool Win32Platform::FlushFileBuffers(FileHandle file) {
  return ::FlushFileBuffers(ToHandle(file)) != FALSE;
}

bool Win32Platform::CloseHandle(FileHandle file) { return ::CloseHandle(ToHandle(file)) != FALSE; }

// Replaces an existing target and returns only once the move has reached the disk. Moving to
// another volume fails, as copying is not allowed by these flags.
bool Win32Platform::MoveFileExW(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool Win32Platform::DeleteFileW(const std::filesystem::path& path) {
  return ::DeleteFileW(path.c_str()) != FALSE;
}

// Creates only the last folder of the path, so its parent must exist. A folder that is already
// there counts as success, and its "already exists" error is cleared so that LastErrorMessage does
// not report it later. A file of the same name is a failure.
bool Win32Platform::CreateDirectoryW(const std::filesystem::path& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return true;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  const bool exists =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!exists) return false;
  ::SetLastError(ERROR_SUCCESS);
  return true;
}

std::string Win32Platform::LastErrorMessage() {
  // Taken first, because the calls below may change it.
  const DWORD error = ::GetLastError();
  wchar_t* text = nullptr;
  // Windows allocates the text itself, which is why the address of the pointer is passed and
  // LocalFree releases it. IGNORE_INSERTS leaves placeholders such as %1 as they are, since there
  // are no arguments to fill them. An unknown code gives length 0 and the fallback with the
  // number.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message =
      length ? std::wstring(text, length) : L"System error " + std::to_wstring(error);
  if (text) ::LocalFree(text);
  // System messages end with a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied", ready to be placed inside a longer sentence.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  // The first call only measures the UTF-8 size and the second converts. With an explicit length
  // no terminator is counted, so the string holds just the text.
  const int size = ::WideCharToMultiByte(
      CP_UTF8, 0, message.data(), static_cast<int>(message.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), utf8.data(),
                        size, nullptr, nullptr);
  return utf8;
}

}  // namespace kavolt
