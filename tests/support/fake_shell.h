// Stand-ins for the windows the Windows shell provides to the main form: the keyboard picture
// window, the splash and About windows, the Settings window.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/keyboard_picture_form.h"
#include "shell/main_form.h"

namespace kavolt::testing {

class FakeKeyboardWindow : public KeyboardWindow {
 public:
  std::pair<int, int> LoadPicture(const std::filesystem::path& file) override {
    const std::string extension = file.extension().string();
    if (extension != ".jpg" && extension != ".bmp") {
      throw std::runtime_error("Unknown picture file extension (" + extension + ")");
    }
    loaded.push_back(file.filename().string());
    return picture_size;
  }
  void SetBounds(int left, int top, int width, int height) override {
    bounds = {left, top, width, height};
  }
  void SetVisible(bool value) override { visible = value; }
  void MakeTopmost() override { ++made_topmost; }

  std::pair<int, int> picture_size{650, 196};
  std::vector<std::string> loaded;
  std::vector<int> bounds;
  bool visible = false;
  int made_topmost = 0;
};

class FakeShellWindows : public ShellWindows {
 public:
  void HideSplash() override { ++splash_hidden; }
  void ShowAboutModal() override {
    ++about_shown;
    if (while_about_shown) while_about_shown();
  }

  void ShowSettingsModal(SettingsHost& host) override {
    ++settings_shown;
    if (while_settings_shown) while_settings_shown(host);
  }
  void BringSettingsToFront() override { ++settings_brought_to_front; }

  int splash_hidden = 0;
  int about_shown = 0;
  std::function<void()> while_about_shown;
  int settings_shown = 0;
  int settings_brought_to_front = 0;
  // What the user does in the Settings window while it is open.
  std::function<void(SettingsHost&)> while_settings_shown;
};

}  // namespace kavolt::testing
