// The application object: its title, the termination request and the standard error box.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace kavolt {

// The standard error box's text: the message, with "." appended when its last character sorts
// after ".".
std::u16string ErrorBoxText(std::u16string_view message);

class TApplication {
 public:
  explicit TApplication(Platform& platform) : platform_(platform) {}

  std::u16string Title;
  WindowHandle Handle = 0;  // the application's own top-level window, if it has one

  // Asks the message loop to end; the rest of the current handler still runs.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // The standard error box: the message, the title as caption, an error icon, OK.
  void ShowException(const std::string& message);
  // Runs a command of the user's: an error it raises is shown in the standard error box and
  // the program goes on.
  void Guard(const std::function<void()>& command);

 private:
  Platform& platform_;
  bool terminated_ = false;
};

}  // namespace kavolt
