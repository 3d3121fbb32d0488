// What a key's result is applied to outside the engine (engine/key_result.h). The hook
// component, the tray and the output implement these; tests observe the calls through fakes.
#pragma once

#include <string>
#include <string_view>

#include "engine/window_policy.h"
#include "platform/platform.h"

namespace kavolt {

// The keyboard hook's blocking switch: while DisableKeyboard is true the hook library
// withholds hooked keys from applications. A new value reaches a running hook only through
// UpdateHook.
class KeyBlocker {
 public:
  virtual ~KeyBlocker() = default;
  virtual bool DisableKeyboard() const = 0;
  virtual void SetDisableKeyboard(bool value) = 0;
  virtual bool UpdateHook() = 0;
};

// The tray's keymap icon and the two tray-menu check marks that show the engine's state:
// "Pause ENPS Mode" and "Toggle (Scoll Lock)".
class TrayIndicators {
 public:
  virtual ~TrayIndicators() = default;
  // 1 shows the keymap-on icon, 0 the keymap-off icon.
  virtual void seticon(int inn) = 0;
  virtual void SetPauseEnpsChecked(bool checked) = 0;
  virtual void SetToggleScrollLockChecked(bool checked) = 0;
};

// Where transliteration is off whatever the light says: the applications the user keeps it off
// in, a full-screen window.
class WindowRules {
 public:
  virtual ~WindowRules() = default;
  // Asked once each time another window comes to the front, from the key's handling: quick.
  virtual bool KeymapOffIn(WindowHandle window) = 0;
};

// The application's error display. Errors raised while a hook message is handled are reported
// here; the display shows them after the hook callback has returned, never inside it.
class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  virtual void ReportError(const std::string& message) = 0;
};

// Where an edit is typed and how that window takes it, as the key handler found when the
// window became the target: the sender looks nothing up.
struct EditTarget {
  WindowHandle window = 0;
  const WindowPolicy* policy = &kPlainWindow;
  // The policy wraps typed runs (ENPS) and "Pause ENPS Mode" is not checked.
  bool wraps_typed_runs = false;
  bool operator==(const EditTarget&) const = default;
};

// Makes the focused application's text that ends in the output la end in te instead, the way
// the target takes it. Both are runs of 4-hex-digit groups.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void backNfront(std::string_view la, std::string_view te, const EditTarget& target) = 0;
};

}  // namespace kavolt
