// The Settings window's program side: the choices as they are now, and applying them all or
// none: the hot key, starting at sign-in (the user's Run entry), the preferences and the keymap
// the program starts with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keymaps/keymap_chooser.h"
#include "keymaps/preferences_file.h"
#include "platform/platform.h"
#include "shell/settings_form.h"

namespace kavolt {

// Where the program starts at sign-in: the user's Run entry.
inline constexpr std::u16string_view kRunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::u16string_view kRunValue = u"Kavolt Writer";

// What applying the choices asks of the program.
class SettingsOwner {
 public:
  virtual ~SettingsOwner() = default;
  virtual const Preferences& PreferencesInUse() const = 0;
  // Uses preferences from now on (the hot key registered again when it changed) and saves them.
  virtual void ChangePreferences(Preferences preferences) = 0;
  // Saves the keymap the program starts with.
  virtual void SaveStartKeymap(const std::u16string& language, const std::u16string& layout) = 0;
  virtual void ForgetLearnedWords() = 0;
};

class SettingsController : public SettingsHost {
 public:
  // program_folder: where KavoltWriter.exe is, for the Run entry.
  SettingsController(Platform& platform, KeymapChooser& chooser, SettingsOwner& owner,
                     std::filesystem::path program_folder);

  SettingsChoices CurrentSettings() override;
  std::vector<std::u16string> SettingsLanguages() override;
  std::vector<std::u16string> SettingsLayoutsOf(std::u16string_view language) override;
  std::optional<std::string> ApplySettings(const SettingsChoices& choices) override;
  void ForgetLearnedWordsNow() override { owner_.ForgetLearnedWords(); }

 private:
  // Starting at sign-in as asked; the reason when Windows refused it.
  std::optional<std::string> StartAtSignIn(bool start);

  Platform& platform_;
  KeymapChooser& chooser_;
  SettingsOwner& owner_;
  std::filesystem::path program_folder_;
};

}  // namespace kavolt
