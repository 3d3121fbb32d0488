// The user's preferences, kept in their own profile ("Preferences.xml"): the hot key, the rules
// per application and the casual-typing options. Settings.xml beside the program keeps the
// language and layout as it always has.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "keymaps/casual_digits.h"
#include "keymaps/hot_key.h"
#include "platform/platform.h"

namespace kavolt {

// The file, in the user's data folder.
inline const std::filesystem::path kPreferencesFile =
    std::filesystem::path(u"Kavolt Writer") / u"Preferences.xml";

struct Preferences {
  std::optional<HotKey> hot_key = kDefaultHotKey;  // none: no hot key
  bool remember_per_application = true;            // each application's state and layout come back
  bool off_in_full_screen = false;                 // off while a full-screen window is in front
  bool candidates = true;                          // the candidate window of the casual layouts
  bool learn_words = true;
  std::optional<Digits> digits;  // what the casual layouts type; none: as each language writes
  std::vector<std::u16string> always_off;  // executables' names ("game.exe")
  // Windows that need another way of erasing than the shipped table gives them: a window class,
  // or the executable's name of a program (every window of it), and a policy's short name
  // (kPolicyNames: Backspace, ClusterBrowser, ShortListBrowser, ENPS).
  struct Compatibility {
    std::u16string window_class;  // one of these two
    std::u16string application;
    std::string erase;
    bool operator==(const Compatibility&) const = default;
  };
  std::vector<Compatibility> compatibility;
  bool operator==(const Preferences&) const = default;
};

// Reads the file: a missing element keeps its default, an unknown one is ignored. Throws
// FileFormatError naming the file and the element for a file that cannot be read, is not XML, or
// holds a value that is not one (a hot key that cannot be read, a yes/no that is neither, digits
// neither Native nor Western).
Preferences ReadPreferencesFile(Files& files, const std::filesystem::path& path);
// The file's bytes (UTF-8, CR LF lines), which ReadPreferencesFile reads back as preferences.
std::string PreferencesFileBytes(const Preferences& preferences);
// Writes the file whole or not at all, its folder made first; throws std::runtime_error.
void WritePreferencesFile(Files& files, const std::filesystem::path& path,
                          const Preferences& preferences);

// theirs (the file as it is now) with the changes made from base to mine (what was in use
// while the file could not be read): a value changed takes mine, one left as it was takes
// theirs, and a list gains mine's additions and loses mine's removals.
Preferences MergePreferences(const Preferences& base, const Preferences& mine,
                             const Preferences& theirs);

// Whether name (an executable's, any letter case) is on the list.
bool IsAlwaysOff(const Preferences& preferences, std::u16string_view name);

}  // namespace kavolt
