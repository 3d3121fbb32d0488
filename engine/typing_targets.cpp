/*
 * Picks the table, then hands it the class name and two deferred lookups.
 */
#include "engine/typing_targets.h"

namespace kavolt {

const WindowPolicy& PolicyOfWindow(Platform& platform, const WindowPolicyTable* table,
                                   WindowHandle window) {
  // The shipped rows point at namespace-scope policies, so the returned reference outlives this
  // local table.
  const WindowPolicyTable shipped;
  return (table ? *table : shipped)
      .For(
          platform.GetClassNameW(window, kWindowTextCapacity),
          [&] { return platform.GetWindowTextW(window, kWindowTextCapacity); },
          [&] { return platform.GetWindowExecutableName(window); });
}

}  // namespace kavolt
