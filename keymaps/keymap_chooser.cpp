#include "keymaps/keymap_chooser.h"

#include <exception>

#include "keymaps/settings_file.h"
#include "keymaps/xml_file.h"

namespace kavolt {

KeymapChooser::KeymapChooser(Files& files, Transliterator& engine, KeymapCatalogue& catalogue,
                             SelectionPlaces places)
    : files_(files), engine_(engine), catalogue_(catalogue), places_(std::move(places)) {}

void KeymapChooser::ReadCatalogue() { catalogue_.Read(files_, places_.data_folder); }

std::vector<TKeymapFile> KeymapChooser::LayoutsOf(std::u16string_view language) const {
  std::vector<TKeymapFile> layouts;
  for (const TKeymapFile& file : catalogue_.KeymapFiles) {
    if (file.Lang == language) layouts.push_back(file);
  }
  return layouts;
}

std::u16string KeymapChooser::LayoutFile(std::u16string_view language,
                                         std::u16string_view layout) const {
  std::u16string found;
  for (const TKeymapFile& file : LayoutsOf(language)) {
    // The loop runs on after a match, so of two layouts with the same name the later one wins.
    if (file.Layout == layout) found = file.FileName;
  }
  return found;
}

// Turns whatever std::exception the loading throws into a failure value. The digits are applied to
// the freshly loaded copy, so the keymap in use is not touched here.
std::optional<KeymapFailure> KeymapChooser::Load(const std::u16string& file, LoadedKeymap& loaded) {
  try {
    loaded = LoadKeymapFile(files_, places_.data_folder / std::filesystem::path(file), &models_);
  } catch (const std::exception& error) {
    return KeymapFailure{file, error.what()};
  }
  UseDigits(loaded, casual_digits_);
  return std::nullopt;
}

std::optional<KeymapFailure> KeymapChooser::UseCasualDigits(std::optional<Digits> digits) {
  if (digits == casual_digits_) return std::nullopt;
  // Stored before the reload, so the next Choose uses the new digits even if the reload below
  // fails.
  casual_digits_ = digits;
  if (engine_.CasualLanguage().empty()) return std::nullopt;
  LoadedKeymap loaded;
  if (std::optional<KeymapFailure> failure = Load(ActiveKeymapFile, loaded)) return failure;
  // Unlike Choose, this leaves KeymapOn and the recorded language, layout and locale alone: it is
  // the same file, read again.
  engine_.MakeActive(std::move(loaded.table), std::move(loaded.casual),
                     std::move(loaded.casual_language));
  return std::nullopt;
}

std::optional<KeymapFailure> KeymapChooser::Choose(const std::u16string& file) {
  LoadedKeymap loaded;
  if (std::optional<KeymapFailure> failure = Load(file, loaded)) return failure;
  KeymapDisplay = std::move(loaded.display);
  ActiveKeymapFile = file;
  for (const TKeymapFile& entry : catalogue_.KeymapFiles) {
    if (entry.FileName != file) continue;
    CurrentLanguage = entry.Lang;
    CurrentLayout = entry.Layout;
  }
  locale_ = loaded.table.KeymapLocale();
  engine_.setallnull();
  engine_.MakeActive(std::move(loaded.table), std::move(loaded.casual),
                     std::move(loaded.casual_language));
  engine_.SetKeymapOn(true);
  return std::nullopt;
}

// Only start-up consults failed_files_; Choose does not, so the user can still pick a file that
// failed earlier.
bool KeymapChooser::TryAtStartUp(const std::u16string& file, std::vector<KeymapFailure>& failures) {
  // A file that has failed once has been reported once.
  if (failed_files_.count(file)) return false;
  std::optional<KeymapFailure> failure = Choose(file);
  if (!failure) return true;
  failed_files_.insert(file);
  failures.push_back(std::move(*failure));
  return false;
}

// The rounds overlap, and TryAtStartUp skips what has already failed. If the saved layout's file A
// fails and its language has A and B, the second round passes over A and tries B, and the result
// lists A once.
std::vector<KeymapFailure> KeymapChooser::RestoreSaved() {
  std::vector<KeymapFailure> failures;
  std::optional<SavedChoice> saved;
  try {
    saved = ReadSettingsFile(files_, places_.settings_file);
  } catch (const FileFormatError&) {
    // A missing or unusable file is not an error: the first keymap serves until the user
    // saves a choice.
  }
  if (saved) {
    const std::u16string file = LayoutFile(saved->Lang, saved->Layout);
    if (!file.empty() && TryAtStartUp(file, failures)) return failures;
    // The saved layout is gone (or fails): the user's language stays, with its first layout
    // that loads.
    for (const TKeymapFile& other : LayoutsOf(saved->Lang)) {
      if (TryAtStartUp(other.FileName, failures)) return failures;
    }
  }
  for (const std::u16string& language : catalogue_.Languages) {
    for (const TKeymapFile& file : LayoutsOf(language)) {
      if (TryAtStartUp(file.FileName, failures)) return failures;
    }
  }
  return failures;
}

std::function<void()> KeymapChooser::SettingsWriter() const {
  return SettingsWriter(CurrentLanguage, CurrentLayout);
}

std::function<void()> KeymapChooser::SettingsWriter(std::u16string_view language,
                                                    std::u16string_view layout) const {
  // The bytes and the path are copied now, so a later choice does not change what is written.
  // Files is held by reference and must outlive the returned function.
  return
      [&files = files_, file = places_.settings_file, bytes = SettingsFileBytes(language, layout)] {
        ReplaceFileAtomically(files, file, bytes);
      };
}

}  // namespace kavolt
