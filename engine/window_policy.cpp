#include "engine/window_policy.h"

#include <optional>

namespace kavolt {

const WindowPolicy& PolicyForWindow(std::u16string_view window_class,
                                    const std::function<std::u16string()>& title) {
  std::optional<std::u16string> asked;
  for (const WindowPolicyRow& row : kWindowPolicies) {
    if (row.window_class != window_class) continue;
    if (row.title.empty()) return *row.policy;
    if (!title) continue;
    if (!asked) asked = title();
    if (*asked == row.title) return *row.policy;
  }
  return kPlainWindow;
}

}  // namespace kavolt
