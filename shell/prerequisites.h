// Prereq.exe's run: it records that Indian-language support is ready only where Windows really
// has it, and otherwise opens the system's regional settings and tells the user what to switch
// on. One copy at a time.
#pragma once

#include <string_view>

namespace kavolt {

// What Prereq.exe asks of Windows.
class PrerequisiteSystem {
 public:
  virtual ~PrerequisiteSystem() = default;
  // False when another copy of Prereq.exe is running.
  virtual bool FirstCopy() = 0;
  // Windows can show and type Indian scripts (its complex-script support is installed).
  virtual bool IndianScriptsSupported() = 0;
  // This user's setup marked as done; false when it could not be recorded.
  virtual bool WriteUserMarker() = 0;
  // The system's language value recorded as ready, elevated when needed; false when it could not.
  virtual bool WriteSystemValue() = 0;
  // Opens the Languages page of the system's regional settings.
  virtual void OpenRegionalSettings() = 0;
  virtual void ShowMessage(std::u16string_view text, bool warning) = 0;
};

// The whole run; the exit code (0: ready, recorded).
int RunPrerequisites(PrerequisiteSystem& system);

}  // namespace kavolt
