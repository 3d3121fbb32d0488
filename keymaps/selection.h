// Choosing the active keymap: a language from the "Language" submenu fills the "Layout"
// submenu with its layouts and makes its first layout the active keymap, and a layout makes its
// keymap file the active keymap. Start-up makes the saved choice, and falls back to the first
// usable keymap. The checked language and layout, CurrentLanguage and CurrentLayout, and so
// what Save writes, are always those of the keymap in use.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/transliterator.h"
#include "keymaps/catalogue.h"
#include "keymaps/keymap_file.h"
#include "platform/platform.h"
#include "ui_model/menu.h"

namespace kavolt {

// What a change of keymap asks of the rest of the program.
class ClimateHost {
 public:
  virtual ~ClimateHost() = default;
  // Asks the target window to switch to the 8-hex-digit input locale; throws for a bad one.
  virtual void SwitchInputLanguage(const std::u16string& locale) = 0;
  // Shows the active keymap's keyboard picture in the on-screen keyboard window.
  virtual void keyitup() = 0;
  // The standard error box, for an error raised by a menu command.
  virtual void ShowError(const std::string& message) = 0;
};

struct SelectionPlaces {
  std::filesystem::path data_folder;    // the keymap files
  std::filesystem::path settings_file;  // Settings.xml
};

class KeymapSelection {
 public:
  KeymapSelection(Platform& platform, Transliterator& engine, KeymapCatalogue& catalogue,
                  TMenuItem& Language1, TMenuItem& Layout1, ClimateHost& host,
                  SelectionPlaces places);

  // Builds the catalogue and the language items, whose clicks come here.
  void filluplanguage();

  // Click handlers of the language and layout items; any other sender is ignored. An error is
  // shown in the standard error box, and the program goes on.
  void lmenuItemClick(TObject& Sender);
  void kmenuItemClick(TObject& Sender);
  // Rebuilds the layout submenu with the files of language captt, from catalogue index hintt.
  void filluplayout(std::u16string_view captt, std::u16string_view hintt);
  // Start-up: fill the layout submenu with the layouts of the last language item whose caption
  // is s (select the last layout item whose caption is s); false when there is none.
  bool lmenuItemmakeClick(std::u16string_view s);
  bool kmenuItemmakeClick(std::u16string_view s);

  // Loads keymap file xmn and makes it active, with the menus and CurrentLanguage and
  // CurrentLayout following it. A file that fails leaves the active keymap as it was, tells the
  // user which file failed, why and what happens instead, and answers false.
  bool set_climate(const std::u16string& xmn);
  // Reads and checks keymap file profile into a table waiting to be made active; false, with
  // the reason in LastLoadError, when any of it is wrong.
  bool celebritycheck(const std::u16string& profile);

  // Saves CurrentLanguage and CurrentLayout; throws std::runtime_error when it cannot.
  void writesettings() { SettingsWriter()(); }
  // The save of the choice as it stands now, to run later on any thread: it holds the file's
  // bytes, not the selection.
  std::function<void()> SettingsWriter() const;
  // Start-up: selects the saved language and layout; without a usable file, or when they no
  // longer exist or fail to load, the first language and layout that load. With none, no
  // keymap is active and the user is told.
  void readsettings();

  std::u16string CurrentLanguage;
  std::u16string CurrentLayout;
  std::u16string KeymapDisplay;  // the picture name of the keymap loaded last
  // The file name of the active keymap; empty while none is active.
  std::u16string ActiveKeymapFile;
  std::string LastLoadError;

 private:
  static TMenuItem* AsMenuItem(TObject& sender) { return dynamic_cast<TMenuItem*>(&sender); }
  // set_climate, with what the user is told happens when the file fails. No menu item is
  // referred to once it may have shown a message box: the menus can change while one is up.
  bool Activate(const std::u16string& xmn, std::u16string_view instead);
  // Checks the language and layout items of the keymap in use, and only those.
  void ShowChoiceInMenus();
  // The keymap files of the layout submenu, in order.
  std::vector<std::u16string> LayoutFiles() const;
  // The file of the last layout item whose caption is caption; empty when there is none.
  std::u16string LayoutFileNamed(std::u16string_view caption) const;
  // The layout submenu of the language in use again (empty when none is in use).
  void ShowLayoutsInUse();
  bool SelectFirstUsable();
  void Guarded(const std::function<void()>& command);

  Platform& platform_;
  Transliterator& engine_;
  KeymapCatalogue& catalogue_;
  TMenuItem& Language1_;
  TMenuItem& Layout1_;
  ClimateHost& host_;
  SelectionPlaces places_;
  std::optional<LoadedKeymap> pending_;
  std::set<std::u16string> failed_files_;
};

}  // namespace kavolt
