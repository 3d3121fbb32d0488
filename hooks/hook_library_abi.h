// What the hook components and the hook libraries (Bus.dll, Bird.dll) agree on: the exports'
// names and signatures, and the records that cross between them. Both sides are built from this
// header, so they cannot drift apart. Booleans cross as one byte, 0 or 1.
#pragma once

#include <cstdint>

#include "engine/hook_records.h"
#include "platform/platform.h"

namespace kavolt {

using HookBool = std::uint8_t;

// The layout of the platform's MOUSEHOOKSTRUCT (pointer-sized window and extra information).
struct MouseHookRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uintptr_t window = 0;
  std::uint32_t hit_test_code = 0;
  std::uintptr_t extra_info = 0;
};

namespace bus {
// The extra information of the hook watchdog's probe: an injected release of an unassigned key
// that the keyboard hook procedure notes as a call and swallows, so no application sees it.
inline constexpr std::uintptr_t kWatchdogProbe = 0x4B575052;  // "KWPR"
inline constexpr std::uint8_t kWatchdogProbeKey = 0xE8;       // unassigned
// Whether the keyboard hook procedure hands a key event (other than the probe) to the
// component: every key typed and every key another program injects, but the program's own
// keystrokes only when the component asked to hear every injected key.
inline bool Reports(const TKbDllHookStruct& event, bool report_injected) {
  constexpr std::uint32_t kInjected = 0x10;  // LLKHF_INJECTED
  return !(event.flags & kInjected) || event.dwExtraInfo != kOwnKeystroke || report_injected;
}
inline constexpr const char* kExportNames[] = {
    "KeyboardHook_Start",     "KeyboardHook_Stop",         "KeyboardHook_UpdateHook",
    "KeyboardHook_StartLL",   "KeyboardHook_StopLL",       "KeyboardHook_UpdateHookLL",
    "KeyboardHook_GetDataLL", "KeyboardHook_LastEventTime"};
using Start = HookBool(KAVOLT_STDCALL*)(std::uintptr_t window, std::uint32_t message,
                                        HookBool disable);
using Stop = HookBool(KAVOLT_STDCALL*)();
using UpdateHook = HookBool(KAVOLT_STDCALL*)(HookBool disable);
using StartLL = HookBool(KAVOLT_STDCALL*)(std::uintptr_t window, std::uint32_t message,
                                          HookBool disable, HookBool report_injected);
using StopLL = HookBool(KAVOLT_STDCALL*)();
using UpdateHookLL = HookBool(KAVOLT_STDCALL*)(HookBool disable, HookBool report_injected);
using GetDataLL = const TKbDllHookStruct*(KAVOLT_STDCALL*)();
// The tick count at which the hook procedure was last called, for any event, reported or not;
// the start's tick count until then. How the hook watchdog tells the hook is still there.
using LastEventTime = std::uint32_t(KAVOLT_STDCALL*)();
}  // namespace bus

namespace bird {
// The extra information of the hook watchdog's mouse probe: an injected pointer move of no
// distance that the mouse hook procedure notes as a call and swallows.
inline constexpr std::uintptr_t kWatchdogProbe = 0x4B574D50;  // "KWMP"
inline constexpr const char* kExportNames[] = {"MouseHook_Start",         "MouseHook_Stop",
                                               "MouseHook_GetData",       "MouseHook_UpdateHook",
                                               "MouseHook_InvertPointer", "MouseHook_WrapPointer",
                                               "MouseHook_LastEventTime"};
using Start = HookBool(KAVOLT_STDCALL*)(std::uintptr_t window, std::uint32_t message,
                                        TMouseHookFilters filters);
using Stop = HookBool(KAVOLT_STDCALL*)();
using GetData = const MouseHookRecord*(KAVOLT_STDCALL*)();
using UpdateHook = HookBool(KAVOLT_STDCALL*)(TMouseHookFilters filters);
using InvertPointer = void(KAVOLT_STDCALL*)(HookBool x_changed, HookBool y_changed,
                                            std::uint16_t* x, std::uint16_t* last_x,
                                            std::uint16_t* y, std::uint16_t* last_y, HookBool wrap);
using WrapPointer = void(KAVOLT_STDCALL*)(HookBool at_side, HookBool at_top_or_bottom,
                                          std::uint16_t* x, std::uint16_t* y);
using LastEventTime = bus::LastEventTime;
}  // namespace bird

}  // namespace kavolt
