// Turns the output on screen into the new output: keeps the groups both share at their start,
// erases the rest of the old one and types the rest of the new one, the way the target window's
// policy says (engine/window_policy.h): Backspace, or Left and Delete, which in some browsers
// take a combining sign together with the letter before it, so that letter is typed again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_host.h"
#include "engine/unicode_keystrokes.h"
#include "engine/window_policy.h"

namespace kavolt {

// One step of an edit: a key press that erases, or output typed.
struct EditStep {
  enum class Kind { kBackspace, kLeftDelete, kType };
  Kind kind;
  // What kType types, as 4-hex-digit groups: a part of the edit's before or after, as long as
  // they are there.
  std::string_view groups;
  bool operator==(const EditStep&) const = default;
};

// What turns the output before into the output after in a window of this policy: the groups
// both share at their start stay, the rest of before is erased and the rest of after typed
// (a typing step even when nothing is left to type, as the sender wraps every run in some
// windows). Plans only; nothing is sent. The steps point into before and after.
std::vector<EditStep> PlanEdit(std::string_view before, std::string_view after,
                               const WindowPolicy& policy);
// The same into steps, replacing what they held (and reusing their room).
void PlanEditInto(std::string_view before, std::string_view after, const WindowPolicy& policy,
                  std::vector<EditStep>& steps);

class EraseAndRetype : public OutputSink {
 public:
  explicit EraseAndRetype(UnicodeKeystrokes& keystrokes);

  // Catches every error while it erases and types (what was sent stays sent) and ends quietly.
  void backNfront(std::string_view la, std::string_view te, const EditTarget& target) override;

 private:
  // Sends the steps: the one place an edit becomes keystrokes.
  void Send(const std::vector<EditStep>& steps, bool wrap_typed_runs);

  UnicodeKeystrokes& keystrokes_;
  std::vector<EditStep> steps_;  // of the latest edit, their room kept for the next
};

}  // namespace kavolt
