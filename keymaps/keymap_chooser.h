// Choosing the active keymap by language and layout: a file of the catalogue is loaded and made
// active, start-up restores the saved choice and falls back to the first keymap that loads, and
// a keymap that fails comes back as a value (which file, why), leaving the one in use active.
// CurrentLanguage and CurrentLayout, and so what the settings writer saves, are always those of
// the keymap in use. Presenting the choice (menus, messages) is the caller's.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/transliterator.h"
#include "keymaps/casual_digits.h"
#include "keymaps/catalogue.h"
#include "keymaps/keymap_file.h"
#include "platform/platform.h"

namespace kavolt {

struct SelectionPlaces {
  std::filesystem::path data_folder;    // the keymap files
  std::filesystem::path settings_file;  // Settings.xml
};

// A keymap file that could not be made active, and why.
struct KeymapFailure {
  std::u16string file;  // the bare file name
  std::string reason;   // names the file, the entry and what is wrong
  bool operator==(const KeymapFailure&) const = default;
};

class KeymapChooser {
 public:
  KeymapChooser(Files& files, Transliterator& engine, KeymapCatalogue& catalogue,
                SelectionPlaces places);

  // Reads the catalogue of the data folder.
  void ReadCatalogue();
  // The catalogue's files of language, in its order.
  std::vector<TKeymapFile> LayoutsOf(std::u16string_view language) const;
  // The file of the last layout of language named layout; empty when there is none.
  std::u16string LayoutFile(std::u16string_view language, std::u16string_view layout) const;

  // Loads keymap file and makes it active (the composition ends, transliteration is on); the
  // failure when it cannot, with the keymap in use left as it was.
  std::optional<KeymapFailure> Choose(const std::u16string& file);
  // Start-up: the saved language and layout; without a usable settings file, or when they no
  // longer exist or fail to load, the saved language's first layout that loads, then the
  // first language and layout that load. Returns the failures on the way, each file once; no
  // keymap is active when every one failed.
  std::vector<KeymapFailure> RestoreSaved();

  // The save of the choice as it stands now, to run later on any thread: it holds the file's
  // bytes, not the chooser. Throws std::runtime_error when it cannot write.
  std::function<void()> SettingsWriter() const;
  // The same for another language and layout (the one the next start-up is to take).
  std::function<void()> SettingsWriter(std::u16string_view language,
                                       std::u16string_view layout) const;

  const KeymapCatalogue& Catalogue() const { return catalogue_; }
  const SelectionPlaces& Places() const { return places_; }
  // The input locale the keymap in use names, as its file gives it (empty while none is in use).
  const std::u16string& Locale() const { return locale_; }

  std::u16string CurrentLanguage;
  std::u16string CurrentLayout;
  std::u16string KeymapDisplay;  // the picture name of the keymap loaded last
  // The file name of the active keymap; empty while none is active.
  std::u16string ActiveKeymapFile;
  // The digits the casual layouts type (none: as each language writes them): from the next
  // choice on, and for the casual layout in use at once, read again with transliteration left
  // on or off. The failure when that file no longer loads (the one in use stays as it was).
  std::optional<KeymapFailure> UseCasualDigits(std::optional<Digits> digits);

 private:
  // Loads keymap file, its casual digits as chosen; the failure when it cannot.
  std::optional<KeymapFailure> Load(const std::u16string& file, LoadedKeymap& loaded);
  // Choose, for start-up: a file that has failed once is not tried again.
  bool TryAtStartUp(const std::u16string& file, std::vector<KeymapFailure>& failures);

  Files& files_;
  Transliterator& engine_;
  KeymapCatalogue& catalogue_;
  SelectionPlaces places_;
  std::u16string locale_;
  std::set<std::u16string> failed_files_;
  std::optional<Digits> casual_digits_;
  CasualModelCache models_;
};

}  // namespace kavolt
