// The keyboard hook component: starts the system-wide keyboard hook in Bus.dll, receives one
// message per keyboard event on a hidden window, decodes it into TKeyStates and TKeyNames and
// calls OnKey. The engine drives its DisableKeyboard switch to withhold the keys it replaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/engine_host.h"
#include "engine/hook_records.h"
#include "hooks/hook_library.h"
#include "hooks/hook_library_abi.h"
#include "hooks/hook_window.h"
#include "platform/platform.h"

namespace kavolt {

inline constexpr std::uint32_t kDefaultKeyHookMessage = 1124;  // WM_USER + 100

class TCPKeyHook : public TObject, public KeyBlocker {
 public:
  // library: Bus.dll by its full path. Errors raised while a hook message is handled go to
  // errors, to be shown once the hook callback has returned.
  TCPKeyHook(Platform& platform, ErrorReporter& errors, std::filesystem::path library);
  ~TCPKeyHook() override;
  TCPKeyHook(const TCPKeyHook&) = delete;
  TCPKeyHook& operator=(const TCPKeyHook&) = delete;

  // Loads the library if needed and starts the hook in the current mode; true: it runs.
  bool Start_KeyHook();
  // Stops the hook and releases the library; the library's answer, false when not running.
  bool Stop_KeyHook();
  // Passes DisableKeyboard (and, low-level, HookInjected) to the running hook; false when not
  // running.
  bool UpdateHook() override;

  bool HookLibLoaded() const { return library_.Loaded(); }
  kavolt::WindowHandle WindowHandle() const { return window_.Handle(); }
  bool Enabled() const { return FEnabled; }
  // When the running hook's procedure was last called (the system's tick count); 0 when not
  // running.
  std::uint32_t LastEventTime() const { return FEnabled ? exports_.LastEventTime() : 0; }
  const std::u16string& KeyboardLayout() const { return FKeyboardLayout; }
  kavolt::KeyboardLayoutHandle KeyboardLayoutHandle() const { return FKeyboardLayoutHandle; }

  // Setters store only a changed value; none reaches a running hook by itself.
  std::uint32_t UserHookMsg() const { return window_.Message(); }
  void SetUserHookMsg(std::uint32_t value) { window_.SetMessage(value); }
  bool DisableKeyboard() const override { return FDisableKeyboard; }
  void SetDisableKeyboard(bool value) override { FDisableKeyboard = value; }
  bool HookInjected() const { return FHookInjected; }
  void SetHookInjected(bool value) { FHookInjected = value; }
  bool LowLevelHook() const { return FLowLevelHook; }
  void SetLowLevelHook(bool value) { FLowLevelHook = value; }

  TKeyHookedEvent OnKey;

  // One counter of key repeats for every instance and every key; zeroed by each construction.
  static std::int32_t KeyRepeatCounter;

 private:
  bool LoadHookLibrary();
  bool UnloadHookLibrary();
  // A hook message: decoded and answered 1.
  void HandleEvent(std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t& reply);
  void DecodeStandard(std::uintptr_t wparam, std::intptr_t lparam);
  void DecodeLowLevel(std::uintptr_t wparam);
  void CountRepeat(TKeyStates& states);
  // Fills KeyChar, DeadKey and DoubleKey from the key's translation under FKeyboardLayoutHandle.
  void Translate(unsigned virtual_key, unsigned scan_argument, const KeyboardState& state,
                 TKeyStates& states, TKeyNames& names);
  void FillKeyName(std::int32_t key_data, TKeyNames& names);

  Platform& platform_;

  bool FDisableKeyboard = false;
  bool FHookInjected = false;
  bool FLowLevelHook = false;
  bool FEnabled = false;
  std::u16string FKeyboardLayout;
  kavolt::KeyboardLayoutHandle FKeyboardLayoutHandle = 0;

  HookLibrary library_;
  struct Exports {
    bus::Start Start = nullptr;
    bus::Stop Stop = nullptr;
    bus::UpdateHook UpdateHook = nullptr;
    bus::StartLL StartLL = nullptr;
    bus::StopLL StopLL = nullptr;
    bus::UpdateHookLL UpdateHookLL = nullptr;
    bus::GetDataLL GetDataLL = nullptr;
    bus::LastEventTime LastEventTime = nullptr;
  } exports_;
  // Last, so that it goes first: no message arrives once the hook is stopped and unloaded.
  HookWindow window_;
};

}  // namespace kavolt
