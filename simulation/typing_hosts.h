// What the engine drives besides the platform, as typing without the program needs it: the
// hook's blocking switch and the tray's ENPS check mark.
#pragma once

#include "engine/engine_host.h"

namespace kavolt {

class SimulatedKeyBlocker : public KeyBlocker {
 public:
  bool DisableKeyboard() const override { return disable; }
  void SetDisableKeyboard(bool value) override { disable = value; }
  bool UpdateHook() override { return true; }
  bool disable = false;
};

class SimulatedTray : public TrayIndicators {
 public:
  void seticon(int) override {}
  void SetPauseEnpsChecked(bool checked) override { pause_enps = checked; }
  void SetToggleScrollLockChecked(bool) override {}
  bool pause_enps = false;
};

}  // namespace kavolt
