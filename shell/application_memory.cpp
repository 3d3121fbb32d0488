#include "shell/application_memory.h"

#include <cctype>

namespace kavolt {

std::optional<ApplicationMemory::State> ApplicationMemory::CameToFront(
    std::u16string_view application, const State& leaving) {
  std::u16string name(application);
  for (char16_t& c : name)
    c = c < 128 ? static_cast<char16_t>(std::tolower(c)) : c;
  if (name.empty() || name == in_front_) return std::nullopt;
  if (!in_front_.empty()) states_[in_front_] = leaving;
  in_front_ = std::move(name);
  const auto found = states_.find(in_front_);
  if (found == states_.end()) return std::nullopt;
  return found->second;
}

bool KeymapOffByPreferences(Platform& platform, const Preferences& preferences,
                            WindowHandle window) {
  const bool listed = !preferences.always_off.empty() &&
                      IsAlwaysOff(preferences, platform.GetWindowExecutableName(window));
  return listed || (preferences.off_in_full_screen && platform.IsFullScreen(window));
}

}  // namespace kavolt
