// Recording stand-ins for what the key handler drives: the hook's blocking switch, the tray
// indicators and the output.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_host.h"
#include "engine/utf.h"
#include "shell/keymap_menus.h"

namespace kavolt::testing {

class FakeKeyBlocker : public KeyBlocker {
 public:
  bool DisableKeyboard() const override { return disable; }
  void SetDisableKeyboard(bool value) override {
    disable = value;
    assigned.push_back(value);
  }
  bool UpdateHook() override {
    updates.push_back(disable);
    return true;
  }

  bool disable = false;
  std::vector<bool> assigned;  // every value assigned, in order
  std::vector<bool> updates;   // the value each UpdateHook passed on
};

class FakeTray : public TrayIndicators {
 public:
  void seticon(int inn) override { icons.push_back(inn); }
  void SetPauseEnpsChecked(bool checked) override { pause_enps = checked; }
  void SetToggleScrollLockChecked(bool checked) override { toggle_scroll_lock = checked; }

  std::vector<int> icons;
  bool pause_enps = false;
  bool toggle_scroll_lock = false;
};

class RecordingOutput : public OutputSink {
 public:
  void backNfront(std::string_view la, std::string_view te, const EditTarget& target) override {
    calls.emplace_back(la, te);
    targets.push_back(target);
  }
  std::vector<std::pair<std::string, std::string>> calls;
  std::vector<EditTarget> targets;
};

class FakeErrorReporter : public ErrorReporter {
 public:
  void ReportError(const std::string& message) override { errors.push_back(message); }
  std::vector<std::string> errors;
};

class FakeClimateHost : public ClimateHost {
 public:
  void SwitchInputLanguage(const std::u16string& locale) override {
    calls.push_back("SwitchInputLanguage(" + Utf16ToUtf8(locale) + ")");
    if (!fail_switch.empty()) throw std::runtime_error(fail_switch);
  }
  void keyitup() override {
    calls.push_back("keyitup()");
    if (!fail_picture.empty()) throw std::runtime_error(fail_picture);
  }
  void ShowError(const std::string& message) override { errors.push_back(message); }

  std::vector<std::string> calls;
  std::vector<std::string> errors;  // what ShowError was given
  // When set, the call raises this error after it is recorded.
  std::string fail_switch;
  std::string fail_picture;
};

}  // namespace kavolt::testing
