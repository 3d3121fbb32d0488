// The mouse hook component: starts the system-wide mouse hook in Bird.dll, receives one message
// per mouse event on a hidden window, turns it into a TMouseStates and calls OnMouse. It also
// carries the pointer filters, some of which it carries out itself.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/engine_host.h"
#include "engine/hook_records.h"
#include "hooks/hook_library.h"
#include "hooks/hook_library_abi.h"
#include "hooks/hook_window.h"
#include "platform/platform.h"

namespace kavolt {

inline constexpr std::uint32_t kDefaultMouseHookMessage = 1224;  // WM_USER + 200
inline constexpr std::uint32_t kMouseEventMoveAbsolute = 0x8001;
// The extra information that marks the pointer moves the component makes itself.
inline constexpr std::uint32_t kOwnMove = 1;

// Round(value) to the nearest integer, ties to even, kept to its low 16 bits.
std::uint16_t RoundToWord(long double value);

class TCPMouseHook : public TObject {
 public:
  TCPMouseHook(Platform& platform, ErrorReporter& errors, std::filesystem::path library);
  ~TCPMouseHook() override;
  TCPMouseHook(const TCPMouseHook&) = delete;
  TCPMouseHook& operator=(const TCPMouseHook&) = delete;

  bool Start_MouseHook();
  bool Stop_MouseHook();
  bool UpdateHook();

  bool Enabled() const { return FEnabled; }
  // When the running hook's procedure was last called (the system's tick count); 0 when not
  // running.
  std::uint32_t LastEventTime() const { return FEnabled ? exports_.LastEventTime() : 0; }
  bool HookLibLoaded() const { return library_.Loaded(); }
  kavolt::WindowHandle WindowHandle() const { return window_.Handle(); }
  std::uint32_t UserHookMsg() const { return window_.Message(); }
  void SetUserHookMsg(std::uint32_t value) { window_.SetMessage(value); }

  // The filters. HidePointer and SwapButtons act on the system at once.
  const TMouseHookFilters& Filters() const { return FHookFilters; }
  void SetDisableMouse(bool value) { FHookFilters.DisableMouse = value; }
  void SetHidePointer(bool value);
  void SetInvertPointer(bool value) { FHookFilters.InvertPointer = value; }
  void SetWrapPointer(bool value) { FHookFilters.WrapPointer = value; }
  void SetBlockLeftButton(bool value) { FHookFilters.BlockLeftButton = value; }
  void SetBlockRightButton(bool value) { FHookFilters.BlockRightButton = value; }
  void SetBlockMiddleButton(bool value) { FHookFilters.BlockMiddleButton = value; }
  void SetBlockWheel(bool value) { FHookFilters.BlockWheel = value; }
  void SetSwapButtons(bool value);

  // 65535 over the primary screen's width (height) in pixels.
  long double ScreenMickeyX() const;
  long double ScreenMickeyY() const;

  TMouseHookedEvent OnMouse;

  // The last pointer position in normalised units, for every instance.
  static std::uint16_t LastMickeyX;
  static std::uint16_t LastMickeyY;

 private:
  bool LoadHookLibrary();
  bool UnloadHookLibrary();
  // Handles a hook message; reply is 1 once the event is taken, before OnMouse is called.
  void Process(std::uintptr_t wparam, std::intptr_t& reply);

  Platform& platform_;

  bool FEnabled = false;
  TMouseHookFilters FHookFilters;

  HookLibrary library_;
  struct Exports {
    bird::Start Start = nullptr;
    bird::Stop Stop = nullptr;
    bird::GetData GetData = nullptr;
    bird::UpdateHook UpdateHook = nullptr;
    bird::InvertPointer InvertPointer = nullptr;
    bird::WrapPointer WrapPointer = nullptr;
    bird::LastEventTime LastEventTime = nullptr;
  } exports_;
  // Last, so that it goes first: no message arrives once the hook is stopped and unloaded.
  HookWindow window_;
};

}  // namespace kavolt
