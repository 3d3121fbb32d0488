// The Settings window's content: what it shows, what it offers to choose from, and the program
// side it applies the user's choices to. The window itself (shell/win32) only renders it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keymaps/preferences_file.h"

namespace kavolt {

// Everything the window lets the user change, as its controls hold it.
struct SettingsChoices {
  std::string hot_key;  // as the user writes it ("Ctrl+Alt+Shift+K"); empty or "None" for none
  bool start_at_sign_in = false;
  bool remember_per_application = true;
  bool off_in_full_screen = false;
  std::vector<std::u16string> always_off;
  bool candidates = true;
  bool learn_words = true;
  std::optional<Digits> digits;  // none: as each language writes them
  // The keymap the program starts with (Settings.xml).
  std::u16string language;
  std::u16string layout;
  bool operator==(const SettingsChoices&) const = default;
};

// The choices of the digits the casual layouts type, as the window offers them, in order.
struct DigitsChoice {
  std::u16string_view text;
  std::optional<Digits> digits;
};
inline constexpr DigitsChoice kDigitsChoices[] = {
    {u"As each language writes them", std::nullopt},
    {u"The script's own", Digits::Native},
    {u"0 to 9", Digits::Western},
};

// The hot key as the window writes it; "" for none.
std::string HotKeyFieldText(const std::optional<HotKey>& key);
// The hot key of the field, or the reason it cannot be one. An empty field, or "None", is no hot
// key.
struct HotKeyField {
  std::optional<HotKey> key;
  std::string problem;  // empty when the field is usable
};
HotKeyField ReadHotKeyField(std::string_view text);

// What the window asks of the program.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  virtual SettingsChoices CurrentSettings() = 0;
  // The languages of the keymaps, and the layouts of one, in the tray menu's order.
  virtual std::vector<std::u16string> SettingsLanguages() = 0;
  virtual std::vector<std::u16string> SettingsLayoutsOf(std::u16string_view language) = 0;
  // Applies them all, or none when one cannot be (then the reason, for the window to show while
  // it stays open).
  virtual std::optional<std::string> ApplySettings(const SettingsChoices& choices) = 0;
  // The window's "Forget learned words" button: at once, as the tray menu's item.
  virtual void ForgetLearnedWordsNow() = 0;
};

}  // namespace kavolt
