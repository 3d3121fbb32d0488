// Turns the output on screen into the new output: keeps the groups both share at their start,
// erases the rest of the old one and types the rest of the new one, the way the target window's
// policy says (engine/window_policy.h): Backspace, or Left and Delete, which in some browsers
// take a combining sign together with the letter before it, so that letter is typed again.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_host.h"
#include "engine/unicode_keystrokes.h"
#include "engine/window_policy.h"

namespace kavolt {

class EraseAndRetype : public OutputSink {
 public:
  explicit EraseAndRetype(UnicodeKeystrokes& keystrokes);

  // Catches every error while it erases and types (what was sent stays sent) and ends quietly.
  void backNfront(const std::string& la, const std::string& te) override;
  // Erases cc groups from the end of the text in a window of this policy; cutext is the whole
  // old output.
  void bkspc(int cc, const WindowPolicy& policy, std::string_view cutext);

 private:
  void SendLeftDelete();

  UnicodeKeystrokes& keystrokes_;
  // The old output still standing during a Left and Delete erase, one group shorter per pass.
  std::string erase_buffer_;
};

}  // namespace kavolt
