#include "keymaps/selection.h"

#include <charconv>

#include "engine/utf.h"
#include "keymaps/settings_file.h"
#include "keymaps/xml_file.h"

namespace kavolt {
namespace {

constexpr std::u16string_view kMessageCaption = u"Kavolt Writer";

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
  for (int i = HintIndex(hintt); i < catalogue_.KeymapFileCount(); ++i) {
    const TKeymapFile& file = catalogue_.KeymapFiles[static_cast<std::size_t>(i)];
    if (file.Lang != captt) continue;
    TMenuItem& item = Layout1_.Add(file.Layout);
    item.Hint = file.FileName;
    item.RadioItem = true;
    item.OnClick = [this](TObject& sender) { kmenuItemClick(sender); };
  }
}

void KeymapSelection::lmenuItemClick(TObject& Sender) {
  TMenuItem* item = AsMenuItem(Sender);
  if (!item) return;
  // Captions are never altered, so the caption is the language text itself, "&" and all.
  CurrentLanguage = item->Caption;
  filluplayout(CurrentLanguage, item->Hint);
  item->SetChecked(true);
}

void KeymapSelection::kmenuItemClick(TObject& Sender) {
  if (TMenuItem* item = AsMenuItem(Sender)) SelectLayout(*item);
}

bool KeymapSelection::SelectLayout(TMenuItem& item) {
  const std::u16string previous_layout = CurrentLayout;
  TMenuItem* previous_item = Layout1_.CheckedItem();
  CurrentLayout = item.Caption;
  item.SetChecked(true);
  if (set_climate(item.Hint)) return true;
  CurrentLayout = previous_layout;
  item.SetChecked(false);
  if (previous_item) previous_item->SetChecked(true);
  return false;
}

bool KeymapSelection::lmenuItemmakeClick(std::u16string_view s) {
  TMenuItem* found = nullptr;
  for (int i = 0; i < Language1_.Count(); ++i) {
    if (Language1_[i].Caption == s) found = &Language1_[i];
  }
  if (!found) return false;
  CurrentLanguage = s;
  filluplayout(found->Caption, found->Hint);
  found->SetChecked(true);
  return true;
}

bool KeymapSelection::kmenuItemmakeClick(std::u16string_view s) {
  TMenuItem* found = nullptr;
  for (int i = 0; i < Layout1_.Count(); ++i) {
    if (Layout1_[i].Caption == s) found = &Layout1_[i];
  }
  return found && SelectLayout(*found);
}

bool KeymapSelection::celebritycheck(const std::u16string& profile) {
  pending_.reset();
  try {
    pending_ = LoadKeymapFile(places_.data_folder / std::filesystem::path(profile));
    LastLoadError.clear();
    return true;
  } catch (const std::exception& error) {
    LastLoadError = error.what();
    return false;
  }
}

bool KeymapSelection::set_climate(const std::u16string& xmn) {
  if (!celebritycheck(xmn)) {
    failed_files_.insert(xmn);
    platform_.MessageBoxW(engine_.OwnWindow,
                          u"The keymap could not be loaded, so the one in use stays active.\n\n" +
                              Utf8ToUtf16(LastLoadError),
                          kMessageCaption, kMbOk | kMbIconError);
    return false;
  }
  LoadedKeymap loaded = std::move(*pending_);
  pending_.reset();
  KeymapDisplay = std::move(loaded.display);
  ActiveKeymapFile = xmn;
  const std::u16string locale = loaded.table.KeymapLocale();
  engine_.setallnull();
  engine_.MakeActive(std::move(loaded.table));
  engine_.KeymapOn = true;
  // Typing goes on in the application the user was in before the menu took the focus.
  platform_.SetForegroundWindow(engine_.TargetWindow);
  host_.SwitchInputLanguage(locale + locale);
  host_.keyitup();
  return true;
}

void KeymapSelection::writesettings() {
  ReplaceFileAtomically(platform_, places_.settings_file,
                        SettingsFileBytes(CurrentLanguage, CurrentLayout));
}

void KeymapSelection::readsettings() {
  std::optional<SavedChoice> saved;
  try {
    saved = ReadSettingsFile(places_.settings_file);
  } catch (const FileFormatError&) {
    // A missing or unusable file is not an error: the first keymap serves until the user
    // saves a choice.
  }
  if (saved && lmenuItemmakeClick(saved->Lang) && kmenuItemmakeClick(saved->Layout)) return;
  if (SelectFirstUsable()) return;
  platform_.MessageBoxW(engine_.OwnWindow,
                        u"No usable keymap was found in \"" + places_.data_folder.u16string() +
                            u"\", so typing is not transliterated.",
                        kMessageCaption, kMbOk | kMbIconInformation);
}

bool KeymapSelection::SelectFirstUsable() {
  for (int language = 0; language < Language1_.Count(); ++language) {
    const std::u16string caption = Language1_[language].Caption;
    lmenuItemmakeClick(caption);
    for (int layout = 0; layout < Layout1_.Count(); ++layout) {
      // A file that has failed once has been reported once.
      if (failed_files_.count(Layout1_[layout].Hint)) continue;
      if (SelectLayout(Layout1_[layout])) return true;
    }
  }
  return false;
}

}  // namespace kavolt
