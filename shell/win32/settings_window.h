// The Settings window: a dialog of standard controls (resources.rc) that shows a SettingsHost's
// choices and hands them back when the user presses OK.
#pragma once

#include <windows.h>

#include "shell/settings_form.h"

namespace kavolt::win32 {

class SettingsWindow {
 public:
  // Runs the dialog until it closes; OK applies the choices, unless the host refuses them (then
  // the reason is shown and the dialog stays).
  void ShowModal(SettingsHost& host);
  void BringToFront();
  HWND Handle() const { return dialog_; }

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Show(const SettingsChoices& choices);
  void ShowLayouts(const std::u16string& layout);
  SettingsChoices Read() const;
  void RemoveSelectedApplication();

  HWND dialog_ = nullptr;
  SettingsHost* host_ = nullptr;
};

}  // namespace kavolt::win32
