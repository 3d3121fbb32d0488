/*
 * Finds how a window is to be erased in and typed into by walking rows from the top, the first
 * match winning. For tries the user's rows, then hands over to PolicyForWindow, which ends at
 * kPlainWindow, so a window that no row matches still gets a policy.
 */
#include "engine/window_policy.h"

#include <optional>

#include "engine/utf.h"

namespace kavolt {

const WindowPolicy& PolicyForWindow(std::u16string_view window_class,
                                    const std::function<std::u16string()>& title) {
  std::optional<std::u16string> asked;
  for (const WindowPolicyRow& row : kWindowPolicies) {
    if (row.window_class != window_class) continue;
    if (row.title.empty()) return *row.policy;
    if (!title) continue;
    if (!asked) asked = title();
    // A ThunderRT6FormDC window with a title other than ENPS fails here and ends as a plain
    // window.
    if (*asked == row.title) return *row.policy;
  }
  return kPlainWindow;
}

const WindowPolicy* PolicyNamed(std::string_view name) {
  for (const auto& [policy_name, policy] : kPolicyNames) {
    if (policy_name == name) return policy;
  }
  return nullptr;
}

const WindowPolicy& WindowPolicyTable::For(
    std::u16string_view window_class, const std::function<std::u16string()>& title,
    const std::function<std::u16string()>& executable) const {
  std::optional<std::u16string> program;  // asked once, when a row needs it
  for (const UserRow& row : user_rows_) {
    // A row with a class is judged by that alone, even if it also names an executable.
    if (!row.window_class.empty()) {
      if (row.window_class == window_class) return *row.policy;
      continue;
    }
    if (row.executable.empty() || !executable) continue;
    if (!program) program = executable();
    if (SameNameNoCase(*program, row.executable)) return *row.policy;
  }
  return PolicyForWindow(window_class, title);
}

}  // namespace kavolt
