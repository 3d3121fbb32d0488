// Which windows typing may go back to: never ours, and never the shell's own (the taskbar, its
// notification area, the overflow of hidden icons, the Start menu), which are in front only
// because the user is on the way to our tray icon or another program.
#pragma once

#include <array>
#include <string_view>

#include "engine/window_policy.h"
#include "platform/platform.h"

namespace kavolt {

inline constexpr auto kShellWindowClasses = std::to_array<std::u16string_view>({
    u"Shell_TrayWnd",                        // the taskbar
    u"Shell_SecondaryTrayWnd",               // the taskbar on another monitor
    u"NotifyIconOverflowWindow",             // hidden icons, up to Windows 10
    u"TopLevelWindowForOverflowXamlIsland",  // hidden icons, Windows 11
    u"XamlExplorerHostIslandWindow",         // Windows 11's taskbar flyouts
    u"Windows.UI.Core.CoreWindow",           // Start and search, Windows 10 and 11
    u"DV2ControlHost",                       // Start, Windows Vista and 7
    u"__winex11_standalone_tray",            // Wine's notification area, where no desktop has one
});

inline bool IsShellWindow(Windowing& platform, WindowHandle window) {
  const std::u16string name = platform.GetClassNameW(window, 256);
  for (std::u16string_view shell : kShellWindowClasses) {
    if (name == shell) return true;
  }
  return false;
}

// A window that typing may be sent back to: one of another program's, not the shell's.
inline bool IsTypingTarget(Windowing& platform, WindowHandle window) {
  return window != 0 && !IsOwnWindow(platform, window) && !IsShellWindow(platform, window);
}

inline constexpr int kWindowTextCapacity = 257;  // 256 characters and the terminator

// How window takes erasing and typing, by table (the shipped rows without one). Its title is
// asked only of a class whose row names one, its program only when a user's row names one:
// each is a call to the window or the system, made when the window becomes the target.
const WindowPolicy& PolicyOfWindow(Platform& platform, const WindowPolicyTable* table,
                                   WindowHandle window);

}  // namespace kavolt
