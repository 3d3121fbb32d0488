/*
 * Layout choices reach the engine through the menu items' hints: a language item's hint holds a
 * catalogue index, a layout item's hint holds a keymap file name. Clicks and start-up both end in
 * Activate, which has celebritycheck load the file into pending_, then moves the result into the
 * engine and brings the names and check marks into line. The menus serve as the lookup tables, so
 * filluplanguage has to run before readsettings can find a saved language. Files that fail are
 * remembered in failed_files_, so that start-up passes over them.
 */
#include "keymaps/selection.h"

#include <charconv>
#include <exception>

#include "engine/utf.h"
#include "keymaps/settings_file.h"
#include "keymaps/xml_file.h"

namespace kavolt {
namespace {

constexpr std::u16string_view kMessageCaption = u"Kavolt Writer";
// Start-up goes through the keymaps until one loads.
constexpr std::u16string_view kNextIsTried = u"the next keymap is tried instead";

// The catalogue index a language item's hint holds.
int HintIndex(std::u16string_view hint) {
  const std::string digits = Utf16ToUtf8(hint);
  int index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument("'" + digits + "' is not a valid integer value");
  }
  return index;
}

}  // namespace

KeymapSelection::KeymapSelection(Platform& platform, Transliterator& engine,
                                 KeymapCatalogue& catalogue, TMenuItem& Language1,
                                 TMenuItem& Layout1, ClimateHost& host, SelectionPlaces places)
    : platform_(platform),
      engine_(engine),
      catalogue_(catalogue),
      Language1_(Language1),
      Layout1_(Layout1),
      host_(host),
      places_(std::move(places)) {}

void KeymapSelection::filluplanguage() {
  catalogue_.filluplanguage(platform_, places_.data_folder, Language1_,
                            [this](TObject& sender) { lmenuItemClick(sender); });
}

void KeymapSelection::filluplayout(std::u16string_view captt, std::u16string_view hintt) {
  Layout1_.Clear();
  // Starting at the language's own index skips the catalogue entries before it; later entries of
  // other languages are passed over by the Lang test.
  for (int i = HintIndex(hintt); i < catalogue_.KeymapFileCount(); ++i) {
    const TKeymapFile& file = catalogue_.KeymapFiles[static_cast<std::size_t>(i)];
    if (file.Lang != captt) continue;
    TMenuItem& item = Layout1_.Add(file.Layout);
    item.Hint = file.FileName;
    item.RadioItem = true;
    item.OnClick = [this](TObject& sender) { kmenuItemClick(sender); };
  }
}

void KeymapSelection::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
}

// A language click loads the first layout that filluplayout lists, unless that language is already
// in use, when the submenu is refilled and the keymap is not loaded again.
void KeymapSelection::lmenuItemClick(TObject& Sender) {
  TMenuItem* item = AsMenuItem(Sender);
  if (!item) return;
  // Captions are never altered, so the caption is the language text itself, "&" and all.
  const std::u16string language = item->Caption;
  // Caption and hint are copied out of the item because the command below can show a message box,
  // during which the menus may change.
  const std::u16string hint = item->Hint;
  Guarded([&] {
    filluplayout(language, hint);
    if (language == CurrentLanguage && !ActiveKeymapFile.empty()) {
      ShowChoiceInMenus();
      return;
    }
    const std::vector<std::u16string> files = LayoutFiles();
    if (!files.empty() && set_climate(files.front())) return;
    // By now the submenu shows the clicked language, which did not become active, so it goes back
    // to the layouts of the one in use.
    ShowLayoutsInUse();
  });
}

void KeymapSelection::kmenuItemClick(TObject& Sender) {
  TMenuItem* item = AsMenuItem(Sender);
  if (!item) return;
  const std::u16string file = item->Hint;
  Guarded([&] {
    // On success Activate has already set the check marks; on failure they are set again from the
    // keymap still in use.
    if (!set_climate(file)) ShowChoiceInMenus();
  });
}

// Returns copies, so callers can go on through the list while Activate shows message boxes and the
// submenu changes.
std::vector<std::u16string> KeymapSelection::LayoutFiles() const {
  std::vector<std::u16string> files;
  for (int i = 0; i < Layout1_.Count(); ++i)
    files.push_back(Layout1_[i].Hint);
  return files;
}

void KeymapSelection::ShowChoiceInMenus() {
  for (int i = 0; i < Language1_.Count(); ++i)
    Language1_[i].SetChecked(false);
  // Searching from the end checks the last item with this caption, the same one lmenuItemmakeClick
  // picks when captions repeat.
  for (int i = Language1_.Count() - 1; i >= 0; --i) {
    if (!ActiveKeymapFile.empty() && Language1_[i].Caption == CurrentLanguage) {
      Language1_[i].SetChecked(true);
      break;
    }
  }
  // Layouts are compared by file name, not caption, so of two layouts with the same caption just
  // the active one is checked.
  for (int i = 0; i < Layout1_.Count(); ++i)
    Layout1_[i].SetChecked(!ActiveKeymapFile.empty() && Layout1_[i].Hint == ActiveKeymapFile);
}

void KeymapSelection::ShowLayoutsInUse() {
  Layout1_.Clear();
  for (int i = Language1_.Count() - 1; i >= 0; --i) {
    if (!ActiveKeymapFile.empty() && Language1_[i].Caption == CurrentLanguage) {
      const std::u16string hint = Language1_[i].Hint;
      filluplayout(CurrentLanguage, hint);
      break;
    }
  }
  ShowChoiceInMenus();
}

// Fills the submenu without loading a keymap; the caller chooses a file from it afterwards. There
// is no break in the loop, so the last match wins.
bool KeymapSelection::lmenuItemmakeClick(std::u16string_view s) {
  std::u16string hint;
  bool found = false;
  for (int i = 0; i < Language1_.Count(); ++i) {
    if (Language1_[i].Caption == s) {
      hint = Language1_[i].Hint;
      found = true;
    }
  }
  if (!found) return false;
  filluplayout(s, hint);
  ShowChoiceInMenus();
  return true;
}

bool KeymapSelection::kmenuItemmakeClick(std::u16string_view s) {
  const std::u16string file = LayoutFileNamed(s);
  return !file.empty() && set_climate(file);
}

std::u16string KeymapSelection::LayoutFileNamed(std::u16string_view caption) const {
  std::u16string file;
  for (int i = 0; i < Layout1_.Count(); ++i) {
    if (Layout1_[i].Caption == caption) file = Layout1_[i].Hint;
  }
  return file;
}

// Touches neither the engine nor the current choice, so a bad file costs nothing. pending_ is
// emptied first, so after a failure it cannot still hold an earlier table.
bool KeymapSelection::celebritycheck(const std::u16string& profile) {
  pending_.reset();
  try {
    pending_ = LoadKeymapFile(platform_, places_.data_folder / std::filesystem::path(profile));
    LastLoadError.clear();
    return true;
  } catch (const std::exception& error) {
    LastLoadError = error.what();
    return false;
  }
}

bool KeymapSelection::set_climate(const std::u16string& xmn) {
  return Activate(xmn, ActiveKeymapFile.empty()
                           ? u"no keymap is in use, and typing is not transliterated"
                           : u"the one in use stays active");
}

// Nothing of the current choice changes until the file has loaded. xmn must not refer to a menu
// item's hint, since the message box may let the menus change; callers pass their own copies.
bool KeymapSelection::Activate(const std::u16string& xmn, std::u16string_view instead) {
  if (!celebritycheck(xmn)) {
    // Start-up alone consults this set; a click on the same layout tries the file again, which may
    // have been repaired meanwhile.
    failed_files_.insert(xmn);
    platform_.MessageBoxW(engine_.OwnWindow,
                          u"The keymap could not be loaded, so " + std::u16string(instead) +
                              u".\n\n" + Utf8ToUtf16(LastLoadError),
                          kMessageCaption, kMbOk | kMbIconError);
    return false;
  }
  LoadedKeymap loaded = std::move(*pending_);
  pending_.reset();
  KeymapDisplay = std::move(loaded.display);
  ActiveKeymapFile = xmn;
  for (const TKeymapFile& file : catalogue_.KeymapFiles) {
    if (file.FileName != xmn) continue;
    CurrentLanguage = file.Lang;
    CurrentLayout = file.Layout;
  }
  // The locale has to be read here, because the table is moved into the engine two lines further
  // on.
  const std::u16string locale = loaded.table.KeymapLocale();
  engine_.setallnull();
  engine_.MakeActive(std::move(loaded.table), std::move(loaded.casual));
  engine_.KeymapOn = true;
  ShowChoiceInMenus();
  // Typing goes on in the application the user was in before the menu took the focus.
  platform_.SetForegroundWindow(engine_.TargetWindow);
  // The keymap is in use whatever the rest does: both steps run, and the first error is
  // raised once they have.
  std::exception_ptr first_error;
  try {
    // The host expects eight hex digits, so a four-digit locale is doubled: "0439" becomes
    // "04390439".
    host_.SwitchInputLanguage(locale + locale);
  } catch (...) {
    first_error = std::current_exception();
  }
  try {
    host_.keyitup();
  } catch (...) {
    if (!first_error) first_error = std::current_exception();
  }
  // An exception from here does not mean the keymap was refused: it is already active, with names
  // and menus set. Only false means that the file failed to load.
  if (first_error) std::rethrow_exception(first_error);
  return true;
}

// The bytes are built now, so a later change of keymap does not alter what is saved. The platform
// is held by reference and must outlive the returned function.
std::function<void()> KeymapSelection::SettingsWriter() const {
  return [&files = platform_, file = places_.settings_file,
          bytes = SettingsFileBytes(CurrentLanguage, CurrentLayout)] {
    ReplaceFileAtomically(files, file, bytes);
  };
}

void KeymapSelection::readsettings() {
  std::optional<SavedChoice> saved;
  try {
    saved = ReadSettingsFile(platform_, places_.settings_file);
  } catch (const FileFormatError&) {
    // A missing or unusable file is not an error: the first keymap serves until the user
    // saves a choice.
  }
  // The fallback goes in widening steps: the saved layout, then the other layouts of the saved
  // language, then every language in menu order.
  if (saved && lmenuItemmakeClick(saved->Lang)) {
    const std::u16string file = LayoutFileNamed(saved->Layout);
    if (!file.empty() && Activate(file, kNextIsTried)) return;
    // The saved layout is gone (or fails): the user's language stays, with its first layout
    // that loads.
    for (const std::u16string& other : LayoutFiles()) {
      // The saved file was tried just above, and the failed ones have had their message box.
      if (other == file || failed_files_.count(other)) continue;
      if (Activate(other, kNextIsTried)) return;
    }
  }
  if (SelectFirstUsable()) return;
  // The search leaves the layouts of the last language it tried in the submenu; with no keymap
  // active, this empties it.
  ShowLayoutsInUse();
  platform_.MessageBoxW(engine_.OwnWindow,
                        u"No usable keymap was found in \"" + places_.data_folder.u16string() +
                            u"\", so typing is not transliterated.",
                        kMessageCaption, kMbOk | kMbIconInformation);
}

bool KeymapSelection::SelectFirstUsable() {
  // Captions are copied first, since a failing file shows a message box and the menu items may not
  // outlast it.
  std::vector<std::u16string> languages;
  for (int language = 0; language < Language1_.Count(); ++language)
    languages.push_back(Language1_[language].Caption);
  for (const std::u16string& language : languages) {
    if (!lmenuItemmakeClick(language)) continue;
    for (const std::u16string& file : LayoutFiles()) {
      // A file that has failed once has been reported once.
      if (failed_files_.count(file)) continue;
      if (Activate(file, kNextIsTried)) return true;
    }
  }
  return false;
}

}  // namespace kavolt
