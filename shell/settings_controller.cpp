/*
 * Fills the Settings window with the state in use and carries the user's choices back into the
 * program. Reading gathers the owner's preferences, the sign-in entry in the registry and the
 * saved start keymap into one SettingsChoices. Applying checks the choices, reads the current
 * state again to see what differs, and then changes the registry, the preferences and the start
 * keymap in that order. A refusal comes back as text for the user; an empty optional means that
 * all steps were gone through.
 */
#include "shell/settings_controller.h"

#include <algorithm>
#include <exception>

#include "engine/utf.h"
#include "keymaps/settings_file.h"

namespace kavolt {
namespace {

// The preferences the window shows as they are, each in a control of its own (the hot key is
// written as text, and read back by the window's rules).
struct ShownAsIs {
  bool SettingsChoices::*choice;
  bool Preferences::*preference;
};
// Both directions of the copy loop over these pairs of member pointers, so a further yes/no
// preference needs one row here and no other change in this file.
constexpr ShownAsIs kYesNo[] = {
    {&SettingsChoices::remember_per_application, &Preferences::remember_per_application},
    {&SettingsChoices::off_in_full_screen, &Preferences::off_in_full_screen},
    {&SettingsChoices::candidates, &Preferences::candidates},
    {&SettingsChoices::learn_words, &Preferences::learn_words},
};

void ShowPreferences(const Preferences& preferences, SettingsChoices& choices) {
  choices.hot_key = HotKeyFieldText(preferences.hot_key);
  for (const ShownAsIs& same : kYesNo)
    choices.*same.choice = preferences.*same.preference;
  choices.always_off = preferences.always_off;
  choices.digits = preferences.digits;
}
// Takes the hot key already parsed, because choices holds it only as text. Fields of preferences
// that the window does not show keep the values they came in with.
void TakePreferences(const SettingsChoices& choices, const std::optional<HotKey>& hot_key,
                     Preferences& preferences) {
  preferences.hot_key = hot_key;
  for (const ShownAsIs& same : kYesNo)
    preferences.*same.preference = choices.*same.choice;
  preferences.always_off = choices.always_off;
  preferences.digits = choices.digits;
}

}  // namespace

SettingsController::SettingsController(Platform& platform, KeymapChooser& chooser,
                                       SettingsOwner& owner, std::filesystem::path program_folder)
    : platform_(platform),
      chooser_(chooser),
      owner_(owner),
      program_folder_(std::move(program_folder)) {}

SettingsChoices SettingsController::CurrentSettings() {
  SettingsChoices choices;
  ShowPreferences(owner_.PreferencesInUse(), choices);
  const std::optional<std::u16string> run =
      platform_.RegQueryString(RegistryRoot::CurrentUser, kRunKey, kRunValue);
  // A missing entry and an empty one both count as off; the path in the entry is not compared.
  choices.start_at_sign_in = run && !run->empty();
  // The keymap the program starts with is the saved one; without a readable file, the one in use
  // (which a start-up would fall back to).
  choices.language = chooser_.CurrentLanguage;
  choices.layout = chooser_.CurrentLayout;
  try {
    const SavedChoice saved = ReadSettingsFile(platform_, chooser_.Places().settings_file);
    // Language and layout are replaced together or not at all, so the pair shown never mixes two
    // sources. A saved pair without a keymap file leaves the one in use, as does a read that
    // throws.
    if (!chooser_.LayoutFile(saved.Lang, saved.Layout).empty()) {
      choices.language = saved.Lang;
      choices.layout = saved.Layout;
    }
  } catch (const std::exception&) {
  }
  return choices;
}

std::vector<std::u16string> SettingsController::SettingsLanguages() {
  return chooser_.Catalogue().Languages;
}

std::vector<std::u16string> SettingsController::SettingsLayoutsOf(std::u16string_view language) {
  std::vector<std::u16string> layouts;
  for (const TKeymapFile& file : chooser_.LayoutsOf(language)) {
    // Files sharing a layout name give one entry, at the place of the first: A, B, A becomes A, B.
    if (std::ranges::find(layouts, file.Layout) == layouts.end()) layouts.push_back(file.Layout);
  }
  return layouts;
}

std::optional<std::string> SettingsController::ApplySettings(const SettingsChoices& choices) {
  // Everything is checked before anything changes: a choice refused leaves all as it was.
  const HotKeyField hot_key = ReadHotKeyField(choices.hot_key);
  if (!hot_key.problem.empty()) return hot_key.problem;
  const bool keymap_known = !chooser_.LayoutFile(choices.language, choices.layout).empty();
  if (!choices.language.empty() && !keymap_known) {
    return "There is no keymap for " + Utf16ToUtf8(choices.language) + " " +
           Utf16ToUtf8(choices.layout) + " in the Data folder.";
  }
  const SettingsChoices before = CurrentSettings();
  if (choices.start_at_sign_in != before.start_at_sign_in) {
    // This step can still be refused, so it runs before the preferences and the start keymap are
    // touched.
    if (std::optional<std::string> refused = StartAtSignIn(choices.start_at_sign_in))
      return refused;
  }
  // A copy, changed in full before the owner receives it.
  Preferences preferences = owner_.PreferencesInUse();
  TakePreferences(choices, hot_key.key, preferences);
  owner_.ChangePreferences(std::move(preferences));
  if (keymap_known && (choices.language != before.language || choices.layout != before.layout))
    owner_.SaveStartKeymap(choices.language, choices.layout);
  return std::nullopt;
}

std::optional<std::string> SettingsController::StartAtSignIn(bool start) {
  // The quotes keep a folder with spaces, such as Program Files, in one piece when Windows reads
  // the entry as a command line.
  const bool written = start
                           ? platform_.RegSetString(
                                 kRunKey, kRunValue,
                                 u"\"" + (program_folder_ / "KavoltWriter.exe").u16string() + u"\"")
                           : platform_.RegDeleteValueW(kRunKey, kRunValue);
  if (written) return std::nullopt;
  return start ? "Kavolt Writer cannot be set to start at sign-in: Windows refused to write "
                 "its entry in the registry."
               : "Kavolt Writer cannot stop starting at sign-in: Windows refused to remove "
                 "its entry from the registry.";
}

}  // namespace kavolt
