#include "shell/keymap_menus.h"

#include <charconv>
#include <exception>

#include "engine/utf.h"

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
  // The whole text must be a number: for "12x" parsing stops at the x, short of the end, and the
  // hint is refused; an empty hint fails through error.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument("'" + digits + "' is not a valid integer value");
  }
  return index;
}

}  // namespace

KeymapMenus::KeymapMenus(Platform& platform, Transliterator& engine, KeymapChooser& chooser,
                         TMenuItem& Language1, TMenuItem& Layout1, ClimateHost& host)
    : platform_(platform),
      engine_(engine),
      chooser_(chooser),
      Language1_(Language1),
      Layout1_(Layout1),
      host_(host) {}

void KeymapMenus::filluplanguage() {
  chooser_.ReadCatalogue();
  const KeymapCatalogue& catalogue = chooser_.Catalogue();
  for (const std::u16string& language : catalogue.Languages) {
    TMenuItem& item = Language1_.Add(language);
    item.Hint = Utf8ToUtf16(std::to_string(catalogue.FirstFileOf(language)));
    item.RadioItem = true;
    item.OnClick = [this](TObject& sender) { lmenuItemClick(sender); };
  }
}

void KeymapMenus::filluplayout(std::u16string_view captt, std::u16string_view hintt) {
  Layout1_.Clear();
  const KeymapCatalogue& catalogue = chooser_.Catalogue();
  // The index is only where the search starts. Files of other languages may lie between those of
  // captt, so the loop runs to the end of the catalogue and skips them.
  for (int i = HintIndex(hintt); i < catalogue.KeymapFileCount(); ++i) {
    const TKeymapFile& file = catalogue.KeymapFiles[static_cast<std::size_t>(i)];
    if (file.Lang != captt) continue;
    TMenuItem& item = Layout1_.Add(file.Layout);
    item.Hint = file.FileName;
    item.RadioItem = true;
    item.OnClick = [this](TObject& sender) { kmenuItemClick(sender); };
  }
}

// Keeps an error from leaving a menu click. Only exceptions derived from std::exception are
// caught.
void KeymapMenus::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
}

void KeymapMenus::lmenuItemClick(TObject& Sender) {
  TMenuItem* item = AsMenuItem(Sender);
  if (!item) return;
  // Captions are never altered, so the caption is the language text itself, "&" and all.
  const std::u16string language = item->Caption;
  const std::u16string hint = item->Hint;
  Guarded([&] {
    filluplayout(language, hint);
    // Choosing the language already in use keeps its current layout instead of jumping back to the
    // first one.
    if (language == chooser_.CurrentLanguage && !chooser_.ActiveKeymapFile.empty()) {
      ShowChoiceInMenus();
      return;
    }
    const std::vector<std::u16string> files = LayoutFiles();
    if (!files.empty() && set_climate(files.front())) return;
    // Reached when the language has no layouts or its first one failed. The submenu was already
    // refilled for the clicked language, so it must go back to the one in use.
    ShowLayoutsInUse();
  });
}

void KeymapMenus::kmenuItemClick(TObject& Sender) {
  TMenuItem* item = AsMenuItem(Sender);
  if (!item) return;
  // A copy, because the menus, and with them the item, can change while a failure box is up.
  const std::u16string file = item->Hint;
  Guarded([&] {
    if (!set_climate(file)) ShowChoiceInMenus();
  });
}

std::vector<std::u16string> KeymapMenus::LayoutFiles() const {
  std::vector<std::u16string> files;
  for (int i = 0; i < Layout1_.Count(); ++i)
    files.push_back(Layout1_[i].Hint);
  return files;
}

void KeymapMenus::ShowChoiceInMenus() {
  const bool in_use = !chooser_.ActiveKeymapFile.empty();
  for (int i = 0; i < Language1_.Count(); ++i)
    Language1_[i].SetChecked(false);
  // Searching from the end and stopping at the first match checks one item at most, the last,
  // should two share a caption. ShowLayoutsInUse searches the same way, so both settle on the same
  // item.
  for (int i = Language1_.Count() - 1; i >= 0; --i) {
    if (in_use && Language1_[i].Caption == chooser_.CurrentLanguage) {
      Language1_[i].SetChecked(true);
      break;
    }
  }
  for (int i = 0; i < Layout1_.Count(); ++i)
    Layout1_[i].SetChecked(in_use && Layout1_[i].Hint == chooser_.ActiveKeymapFile);
}

void KeymapMenus::ShowLayoutsInUse() {
  Layout1_.Clear();
  for (int i = Language1_.Count() - 1; i >= 0; --i) {
    if (!chooser_.ActiveKeymapFile.empty() && Language1_[i].Caption == chooser_.CurrentLanguage) {
      const std::u16string hint = Language1_[i].Hint;
      filluplayout(chooser_.CurrentLanguage, hint);
      break;
    }
  }
  ShowChoiceInMenus();
}

void KeymapMenus::TellFailure(const KeymapFailure& failure, std::u16string_view instead) {
  platform_.MessageBoxW(engine_.OwnWindow,
                        u"The keymap could not be loaded, so " + std::u16string(instead) +
                            u".\n\n" + Utf8ToUtf16(failure.reason),
                        kMessageCaption, kMbOk | kMbIconError);
}

bool KeymapMenus::set_climate(const std::u16string& xmn) {
  const bool none_in_use = chooser_.ActiveKeymapFile.empty();
  if (const std::optional<KeymapFailure> failure = chooser_.Choose(xmn)) {
    // No menu item is referred to once the box may have shown: the menus can change while
    // one is up.
    TellFailure(*failure, none_in_use ? u"no keymap is in use, and typing is not transliterated"
                                      : u"the one in use stays active");
    return false;
  }
  // The menus are updated before the steps that can throw, so they show the new keymap even if
  // switching the input language or the picture fails.
  ShowChoiceInMenus();
  FollowActiveKeymap();
  return true;
}

void KeymapMenus::FollowActiveKeymap() {
  // Typing goes on in the application the user was in before the menu took the focus.
  platform_.SetForegroundWindow(engine_.TargetWindow());
  SwitchLanguageAndPicture();
}

void KeymapMenus::UseCasualDigits(std::optional<Digits> digits) {
  if (const std::optional<KeymapFailure> failure = chooser_.UseCasualDigits(digits))
    TellFailure(*failure, u"the one in use types its digits as before");
}

bool KeymapMenus::RestoreKeymap(const std::u16string& file) {
  // Choose answers a failure or nothing, so a value here means the file did not load; it is
  // dropped without a message.
  if (chooser_.Choose(file)) return false;
  ShowLayoutsInUse();
  SwitchLanguageAndPicture();
  return true;
}

void KeymapMenus::SwitchLanguageAndPicture() {
  // The keymap is in use whatever the rest does.
  std::exception_ptr first_error;
  try {
    // The host wants eight hex digits, the locale's four written twice: "0439" becomes "04390439".
    host_.SwitchInputLanguage(chooser_.Locale() + chooser_.Locale());
  } catch (...) {
    first_error = std::current_exception();
  }
  try {
    host_.keyitup();
  } catch (...) {
    // An error from the picture is kept only if the language switch raised none, so the earlier
    // one is reported.
    if (!first_error) first_error = std::current_exception();
  }
  if (first_error) std::rethrow_exception(first_error);
}

void KeymapMenus::readsettings() {
  // Failures may be listed even though a later keymap loaded, so whether one is in use is decided
  // below by ActiveKeymapFile, not by this list.
  for (const KeymapFailure& failure : chooser_.RestoreSaved())
    TellFailure(failure, kNextIsTried);
  ShowLayoutsInUse();
  if (!chooser_.ActiveKeymapFile.empty()) {
    FollowActiveKeymap();
    return;
  }
  platform_.MessageBoxW(engine_.OwnWindow,
                        u"No usable keymap was found in \"" +
                            chooser_.Places().data_folder.u16string() +
                            u"\", so typing is not transliterated.",
                        kMessageCaption, kMbOk | kMbIconInformation);
}

}  // namespace kavolt
