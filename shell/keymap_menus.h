// The tray menu's keymap choice: the "Language" submenu lists the catalogue's languages, choosing
// one fills the "Layout" submenu with its layouts and makes its first layout the active keymap,
// and a layout makes its keymap file active, through the keymap chooser. A keymap that fails is
// told in a message box (which file, why, and what happens instead); the checked language and
// layout are always those of the keymap in use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "keymaps/keymap_chooser.h"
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

class KeymapMenus {
 public:
  KeymapMenus(Platform& platform, Transliterator& engine, KeymapChooser& chooser,
              TMenuItem& Language1, TMenuItem& Layout1, ClimateHost& host);

  // Reads the catalogue and builds the language items (caption: the language; hint: the
  // catalogue index of its first file), whose clicks come here.
  void filluplanguage();

  // Click handlers of the language and layout items; any other sender is ignored. An error is
  // shown in the standard error box, and the program goes on.
  void lmenuItemClick(TObject& Sender);
  void kmenuItemClick(TObject& Sender);
  // Rebuilds the layout submenu with the files of language captt, from catalogue index hintt.
  void filluplayout(std::u16string_view captt, std::u16string_view hintt);

  // Makes keymap file xmn active, with the menus following it; the input language switched and
  // the picture shown. A file that fails leaves the active keymap as it was, tells the user
  // which file failed, why and what happens instead, and answers false.
  bool set_climate(const std::u16string& xmn);

  // An application came back to the front with the keymap it had: made active as set_climate
  // does, but the window in front stays in front, and a file that no longer loads is passed
  // over quietly (the keymap in use stays). False when it did not load.
  bool RestoreKeymap(const std::u16string& file);

  // The digits the casual layouts type (KeymapChooser::UseCasualDigits); the user is told when
  // the casual layout in use no longer loads.
  void UseCasualDigits(std::optional<Digits> digits);

  // Start-up: the saved choice or the first keymap that loads (KeymapChooser::RestoreSaved),
  // each failure told once, and the user told when none loads.
  void readsettings();

 private:
  static TMenuItem* AsMenuItem(TObject& sender) { return dynamic_cast<TMenuItem*>(&sender); }
  // Tells the user that file failed, and what happens instead.
  void TellFailure(const KeymapFailure& failure, std::u16string_view instead);
  // What follows a keymap made active: typing goes back to its window, the input language and
  // the picture follow. Both steps run; the first error is raised once they have.
  void FollowActiveKeymap();
  // The input language and the picture follow the keymap in use; the first error is raised
  // once both have run.
  void SwitchLanguageAndPicture();
  // Checks the language and layout items of the keymap in use, and only those.
  void ShowChoiceInMenus();
  // The keymap files of the layout submenu, in order.
  std::vector<std::u16string> LayoutFiles() const;
  // The layout submenu of the language in use again (empty when none is in use).
  void ShowLayoutsInUse();
  void Guarded(const std::function<void()>& command);

  Platform& platform_;
  Transliterator& engine_;
  KeymapChooser& chooser_;
  TMenuItem& Language1_;
  TMenuItem& Layout1_;
  ClimateHost& host_;
};

}  // namespace kavolt
