/*
 * Decides the outcome of a run: support is tested first, and the two records are written only once
 * that test passes. The exit code is 0 when both were written or another copy is running,
 * otherwise 1.
 */
#include "shell/prerequisites.h"

#include <string>

namespace kavolt {

int RunPrerequisites(PrerequisiteSystem& system) {
  // The other copy is already talking to the user.
  if (!system.FirstCopy()) return 0;
  if (!system.IndianScriptsSupported()) {
    // Nothing is recorded, so the next start of Kavolt Writer checks again.
    system.OpenRegionalSettings();
    system.ShowMessage(
        u"Windows' support for Indian scripts is not switched on yet.\n\n"
        u"In Regional and Language Options (opened for you), on the Languages tab, tick "
        u"\"Install files for complex script and right-to-left languages\", click OK and restart "
        u"the computer when Windows asks. Then start Kavolt Writer again.",
        true);
    return 1;
  }
  // Both writes run before either result is looked at, so a failed user record does not keep the
  // machine record from being tried.
  const bool user = system.WriteUserMarker();
  const bool machine = system.WriteSystemValue();
  std::u16string report = u"Windows supports Indian scripts on this computer.\n";
  report += user ? u"Kavolt Writer is set up for them for this user.\n"
                 : u"The setup for this user could not be recorded.\n";
  if (!machine) {
    report += u"It could not be recorded for this computer: run Prereq.exe as an administrator.";
  }
  system.ShowMessage(report, !(user && machine));
  return user && machine ? 0 : 1;
}

}  // namespace kavolt
