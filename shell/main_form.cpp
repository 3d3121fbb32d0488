#include "shell/main_form.h"

#include <algorithm>
#include <cctype>

#include <exception>
#include <stdexcept>

#include "engine/typing_targets.h"
#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "hooks/input_language.h"
#include "keymaps/settings_file.h"
#include "shell/regional_setup.h"
#include "shell/single_instance.h"
#include "shell/windows_version.h"

namespace kavolt {
namespace {

constexpr std::uint32_t kKeyEventExtendedKey = 1;
constexpr std::u16string_view kHyphens = u"-----------------------";

// Runs a modal window's loop with showing set while it runs, an error included.
void ShowModal(bool& showing, const std::function<void()>& show) {
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showing};
  showing = true;
  show();
}

}  // namespace

TForm1::TForm1(Platform& platform, TApplication& application, TForm5& form5, ShellWindows& shell,
               std::filesystem::path program_folder)
    : path(platform, *this, *this),
      chooser(platform, engine, catalogue,
              {program_folder / "Data", program_folder / "Settings.xml"}),
      platform_(platform),
      application_(application),
      form5_(form5),
      shell_(shell),
      program_folder_(std::move(program_folder)) {
  BuildMenu();
  keymap_menus =
      std::make_unique<KeymapMenus>(platform_, engine, chooser, *Language1, *Layout1, *this);
  Handle =
      platform_.AllocateHWnd([this](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        return WndProc(message, wparam, lparam);
      });
  UpdateTooltip();
  TntTrayIcon1.PopupMenu = &TntPopupMenu1;
  TntTrayIcon1.OnMouseDown = [this](MouseButton button) { trayclick(button); };
  TntTrayIcon1.OnPopup = [this] { TrayMenuOpening(); };
}

TForm1::~TForm1() {
  FormDestroy();
  platform_.DeallocateHWnd(Handle);
}

void TForm1::BuildMenu() {
  struct MenuEntry {
    TMenuItem** item;
    std::u16string_view caption;
    int group;
    bool visible;
    std::function<void()> command;
  };
  const MenuEntry items[] = {
      {&Layout1, u"Layout", 0, true, nullptr},
      {&Language1, u"Language", 0, true, nullptr},
      {&N2, kHyphens, 0, true, [] {}},
      {&SaveasDefault1, u"Save as Default", 0, true, [this] { SaveasDefault1Click(); }},
      {&OnScreenKeyboard1, u"Display Keyboard ", 1, true, [this] { KeymapHelp2Click(); }},
      {&N1, kHyphens, 1, true, [] {}},
      {&oggleScollLock1, u"Toggle (Scoll Lock)", 1, true, [this] { oggleScollLock1Click(); }},
      {&pausepromode1, u"Pause ENPS Mode", 1, true, [this] { pausepromode1Click(); }},
      {&LearnWordsItem, u"Learn words", 1, true, [this] { ToggleLearnWords(); }},
      {&ForgetLearnedWordsItem, u"Forget learned words", 1, true, [this] { ForgetLearnedWords(); }},
      {&AlwaysOffItem, u"Always off in", 1, false, [this] { AddToAlwaysOff(); }},
      {&ManageProfiles1, u"Settings", 1, true, [this] { ManageProfiles1Click(); }},
      {&sett1, u"Key Preview", 3, false, nullptr},
      {&CheckforUpdatesnow1, u"Check for Updates", 3, false,
       [this] { CheckforUpdatesnow1Click(); }},
      {&VisitHelppage1, u"Visit Help page", 3, true, [this] { VisitHelppage1Click(); }},
      {&About1, u"About Kavolt", 3, true, [this] { About1Click(); }},
      {&Exit1, u"Exit", 4, true, [this] { Exit1Click(); }},
  };
  for (const MenuEntry& entry : items) {
    auto item = std::make_unique<TMenuItem>(std::u16string(entry.caption));
    item->GroupIndex = entry.group;
    item->Visible = entry.visible;
    if (entry.command) {
      item->OnClick = [this, command = entry.command](TObject&) { Guarded(command); };
    }
    *entry.item = &TntPopupMenu1.Add(std::move(item));
  }
  Layout1->Submenu = true;
  Language1->Submenu = true;
  oggleScollLock1->SetChecked(true);
  LearnWordsItem->SetChecked(true);
}

void TForm1::Guarded(const std::function<void()>& step) { application_.Guard(step); }

void TForm1::FormCreate() {
  // No .NET check: nothing of the program uses .NET, and a machine without it types as well.
  // The hidden application window and splash, the tray balloon's title. (The output knows the
  // browser classes from the start.)
  platform_.ShowWindow(application_.Handle, kSwHide);
  shell_.HideSplash();
  TntTrayIcon1.BalloonTitle = u"Kavolt Writer :: Online Update";
  // The hooks, loaded by full path from our own folder.
  MouseHook = std::make_unique<TCPMouseHook>(platform_, *this, program_folder_ / "Bird.dll");
  MouseHook->SetUserHookMsg(platform_.RegisterWindowMessageW(u"mousehook_msg"));
  MouseHook->SetDisableMouse(false);
  MouseHook->OnMouse = [this](TObject& sender, TMouseStates states) {
    // A click on the candidate window takes a candidate: the window itself handles it.
    if (CandidateWindowHandle != 0 && states.Window == CandidateWindowHandle) return;
    path.OnMouse(sender, states);
  };
  KeyHook = std::make_unique<TCPKeyHook>(platform_, *this, program_folder_ / "Bus.dll");
  KeyHook->SetUserHookMsg(platform_.RegisterWindowMessageW(u"keyhook_msg"));
  KeyHook->SetDisableKeyboard(false);
  KeyHook->SetLowLevelHook(true);
  KeyHook->SetHookInjected(false);
  KeyHook->OnKey = [this](TObject& sender, TKeyStates states, TKeyNames names) {
    const KeyResult& result = path.OnKey(sender, states, names);
    // Saved once the hook has returned: the hook touches no file.
    if (result.learned_word) platform_.PostMessageW(Handle, kSaveLearnedWords, 0, 0);
  };
  // The keymap on, and the keyboard layout to give back at Exit.
  engine.SetKeymapOn(true);
  DefaultKeyboardLayout = GetDefaultKeyboardLayout(platform_);
  // The catalogue, then the saved choice; files that cannot be used are reported.
  Guarded([this] {
    keymap_menus->filluplanguage();
    if (catalogue.Problems.empty()) return;
    std::u16string text = u"These keymap files cannot be used and are left out:";
    for (const std::string& problem : catalogue.Problems)
      text += u"\n\n" + Utf8ToUtf16(problem);
    platform_.MessageBoxW(0, text, application_.Title, kMbOk | kMbIconError);
  });
  Guarded([this] { keymap_menus->readsettings(); });
  Guarded([this] { LoadLearnedWords(); });
  Guarded([this] { LoadPreferences(); });
  engine.SetWindowRules(this);
  platform_.SetTimer(Handle, kForegroundTimerId, kForegroundCheckMs);
  // Edit controls with hidden text the engine tells itself; browsers' password boxes only tell
  // accessibility tools, which the watch of the focus asks (kPasswordFocus). Without the watch
  // (the system refused it) those are typed into as any other control.
  platform_.WatchPasswordFocus(Handle, kPasswordFocus);
  // The tray icon, and with it Exit, is always there from here; then the hooks and their
  // watchdog.
  engine.OwnWindow = Handle;
  TntTrayIcon1.SetVisible(true);
  seticon(0);
  KeyHook->Start_KeyHook();
  MouseHook->Start_MouseHook();
  // From here a second start of the program is answered.
  started_again_message_ = platform_.RegisterWindowMessageW(kStartedAgainMessage);
  // Each hook is watched by its own calls and proved alive by its own probe.
  std::vector<HookWatchdog::WatchedHook> watched;
  if (KeyHook->Enabled()) {
    watched.push_back({[this] { return KeyHook->LastEventTime(); },
                       HookWatchdog::KeyboardProbe(platform_), [this] { RestartKeyHook(); }});
  }
  if (MouseHook->Enabled()) {
    watched.push_back({[this] { return MouseHook->LastEventTime(); },
                       HookWatchdog::MouseProbe(platform_), [this] { RestartMouseHook(); }});
  }
  Watchdog = std::make_unique<HookWatchdog>(platform_, std::move(watched));
  // An empty composition, and the state, the check mark and the icon as the Scroll Lock light
  // says.
  engine.setallnull();
  SetKeymapOn(platform_.GetKeyState(vk::kScroll) == 1);
  // Windows before NT 6 needs its support for Indian scripts switched on.
  if (GetWindowsVersionCode(platform_) != 8) {
    Guarded([this] { SetupRegionalLanguage(platform_, application_, program_folder_); });
  }
}

void TForm1::RunOffTheHooksThread(std::function<void()> work) {
  std::erase_if(background_, [](const std::future<void>& done) {
    return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  background_.push_back(std::async(std::launch::async, [this, work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& error) {
      ReportError(error.what());
    }
  }));
}

void TForm1::WaitForBackgroundWork() {
  profile_.Saves().WaitUntilIdle();
  for (std::future<void>& work : background_)
    work.wait();
  background_.clear();
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  WaitForBackgroundWork();
  if (profile_.Holding()) {
    // The last chance for the changes kept in memory: the file may be readable by now.
    profile_.ReadHeldFilesAgain(OlderFilesDevanagariLanguage());
    profile_.Saves().WaitUntilIdle();
    TakeHeldFilesRead();
    profile_.Saves().WaitUntilIdle();
  }
  if (preferences_.hot_key) platform_.UnregisterHotKey(Handle, kToggleHotKeyId);
  platform_.KillTimer(Handle, kForegroundTimerId);
  Watchdog.reset();
  Guarded([this] {
    if (KeyHook && KeyHook->Enabled()) KeyHook->Stop_KeyHook();
  });
  Guarded([this] {
    if (MouseHook && MouseHook->Enabled()) MouseHook->Stop_MouseHook();
  });
  KeyHook.reset();
  MouseHook.reset();
  TntTrayIcon1.SetVisible(false);
}

void TForm1::RestartKeyHook() {
  // Keys typed while the hook was gone reached the application as they are: continuing the
  // composition would erase them.
  engine.setallnull();
  Guarded([this] {
    if (!KeyHook) return;
    KeyHook->Stop_KeyHook();
    KeyHook->Start_KeyHook();
  });
}

void TForm1::RestartMouseHook() {
  // Clicks while the hook was gone may have moved the caret.
  engine.setallnull();
  Guarded([this] {
    if (!MouseHook) return;
    MouseHook->Stop_MouseHook();
    MouseHook->Start_MouseHook();
  });
}

void TForm1::trayclick(MouseButton button) {
  if (button == MouseButton::Right) return;  // the menu comes with the release
  // A left click switches, as the menu's toggle does: a laptop may have no Scroll Lock key.
  oggleScollLock1Click();
}

void TForm1::TrayMenuOpening() {
  const WindowHandle front = platform_.GetForegroundWindow();
  // The taskbar is in front when the tray icon is clicked: the focus goes back to the window
  // the user typed in before.
  if (IsTypingTarget(platform_, front)) engine.SetTargetWindow(front);
  // "Always off in <name>" for the application typed in, unless it is on the list already.
  application_for_menu_ = engine.TargetWindow() != 0
                              ? platform_.GetWindowExecutableName(engine.TargetWindow())
                              : std::u16string();
  const bool offer =
      !application_for_menu_.empty() && !IsAlwaysOff(preferences_, application_for_menu_);
  AlwaysOffItem->Caption = u"Always off in " + application_for_menu_;
  AlwaysOffItem->Visible = offer;
}

void TForm1::AddToAlwaysOff() {
  if (application_for_menu_.empty() || IsAlwaysOff(preferences_, application_for_menu_)) return;
  preferences_.always_off.push_back(application_for_menu_);
  SavePreferences();
}

bool TForm1::KeymapOffIn(WindowHandle window) {
  return KeymapOffByPreferences(platform_, preferences_, window);
}

void TForm1::ForegroundChanged(WindowHandle window) {
  if (OnWindowInFront) OnWindowInFront(window);
  // The candidate window belongs to a word in the window before.
  engine.WindowInFront(window);
  applier.ShowCandidates(engine.Candidates());
  if (!preferences_.remember_per_application || !IsTypingTarget(platform_, window)) return;
  const std::optional<ApplicationMemory::State> back = applications_.CameToFront(
      platform_.GetWindowExecutableName(window), {engine.KeymapOn(), chooser.ActiveKeymapFile});
  if (!back) return;
  engine.SetTargetWindow(window);  // the input language follows the keymap there
  if (!back->keymap_file.empty() && back->keymap_file != chooser.ActiveKeymapFile) {
    // Making a keymap active switches typing on; here only the light decides.
    const bool on = engine.KeymapOn();
    Guarded([&] { keymap_menus->RestoreKeymap(back->keymap_file); });
    engine.SetKeymapOn(on);
  }
  // The light stays the one switch: it is flipped, as the menu's toggle does.
  if (back->on != engine.KeymapOn()) oggleScollLock1Click();
}

void TForm1::oggleScollLock1Click() {
  // Flip the light too, so that the keys after it, which read it, agree; the flip is on its
  // way before the switch shows.
  engine.LightFlipSent(platform_.GetTickCount());
  const auto scan = static_cast<std::uint8_t>(platform_.MapVirtualKeyW(vk::kScroll, 0));
  platform_.keybd_event(vk::kScroll, scan, kKeyEventExtendedKey, kOwnKeystroke);
  platform_.keybd_event(vk::kScroll, scan, kKeyEventExtendedKey | kKeyEventKeyUp, kOwnKeystroke);
  SetKeymapOn(!engine.KeymapOn());
}

void TForm1::SetKeymapOn(bool on) {
  engine.SetKeymapOn(on);
  applier.ShowKeymapOn(on);
}

void TForm1::SetCandidateWindow(CandidateDisplay* window) {
  candidate_window_ = window;
  applier.SetCandidateDisplay(preferences_.candidates ? window : nullptr);
}

void TForm1::TakeCandidate(std::size_t i) {
  const KeyResult& result = engine.TakeCandidate(i);
  applier.Apply(result);
  if (result.learned_word) SaveLearnedWords();
}

void TForm1::pausepromode1Click() {
  engine.PauseEnps = !engine.PauseEnps;
  pausepromode1->SetChecked(engine.PauseEnps);
}

void TForm1::ToggleLearnWords() {
  LearnWordsItem->SetChecked(!LearnWordsItem->Checked());
  engine.LearnWords = LearnWordsItem->Checked();
  preferences_.learn_words = engine.LearnWords;
  SavePreferences();
}

void TForm1::ForgetLearnedWords() {
  engine.UserWords().Forget();
  profile_.ForgetLearnedWords();
  SaveLearnedWords();
}

std::string TForm1::OlderFilesDevanagariLanguage() const {
  // An older file's Devanagari words were learned in Hindi or Marathi: the Casual layout in use
  // tells which.
  const std::string& language = engine.CasualLanguage();
  return language == "hi" || language == "mr" ? language : "";
}

void TForm1::LoadLearnedWords() {
  engine.UserWords() = profile_.ReadLearnedWords(OlderFilesDevanagariLanguage());
}

void TForm1::LoadPreferences() {
  preferences_ = profile_.ReadPreferences();
  UsePreferences();
  RegisterToggleHotKey();
}

void TForm1::UsePreferences() {
  engine.LearnWords = preferences_.learn_words;
  LearnWordsItem->SetChecked(preferences_.learn_words);
  engine.OfferCandidates = preferences_.candidates;
  keymap_menus->UseCasualDigits(preferences_.digits);
  std::vector<WindowPolicyTable::UserRow> rows;
  for (const Preferences::Compatibility& row : preferences_.compatibility)
    rows.push_back({row.window_class, row.application, PolicyNamed(row.erase)});
  window_policies_.SetUserRows(std::move(rows));
  engine.SetPolicyTable(&window_policies_);
  SetCandidateWindow(candidate_window_);
}

void TForm1::ManageProfiles1Click() {
  if (SettingsShowing) {
    shell_.BringSettingsToFront();
    return;
  }
  ShowModal(SettingsShowing, [this] { shell_.ShowSettingsModal(settings_); });
}

const Preferences& TForm1::PreferencesInUse() const { return preferences_; }

void TForm1::ChangePreferences(Preferences preferences) {
  const bool new_hot_key = preferences.hot_key != preferences_.hot_key;
  if (new_hot_key && preferences_.hot_key) platform_.UnregisterHotKey(Handle, kToggleHotKeyId);
  preferences_ = std::move(preferences);
  if (new_hot_key) RegisterToggleHotKey();
  UsePreferences();
  SavePreferences();
}

void TForm1::SaveStartKeymap(const std::u16string& language, const std::u16string& layout) {
  SaveSettingsFile(chooser.SettingsWriter(language, layout));
}

void TForm1::RegisterToggleHotKey() {
  if (!preferences_.hot_key) return;
  constexpr unsigned kNoRepeat = 0x4000;  // MOD_NOREPEAT: a held chord switches once
  if (platform_.RegisterHotKey(Handle, kToggleHotKeyId, preferences_.hot_key->modifiers | kNoRepeat,
                               preferences_.hot_key->virtual_key)) {
    return;
  }
  platform_.MessageBoxW(0,
                        u"The hot key " + Utf8ToUtf16(HotKeyText(*preferences_.hot_key)) +
                            u" is taken by another program, so it does not switch Kavolt "
                            u"Writer. Scroll Lock and a click on the tray icon still do.",
                        application_.Title, kMbOk | kMbIconInformation);
}

void TForm1::SavePreferences() { profile_.SavePreferences(preferences_); }

void TForm1::SaveLearnedWords() {
  profile_.SaveLearnedWords(engine.UserWords(), OlderFilesDevanagariLanguage());
}

void TForm1::TakeHeldFilesRead() {
  if (std::optional<Preferences> joined = profile_.JoinedPreferences(preferences_)) {
    if (destroyed_) {
      // At quit: only saved, the hot key and the menus are going.
      preferences_ = std::move(*joined);
      SavePreferences();
    } else {
      ChangePreferences(std::move(*joined));
    }
  }
  if (std::optional<casual::UserDictionaries> joined =
          profile_.JoinedLearnedWords(engine.UserWords())) {
    engine.UserWords() = std::move(*joined);
    SaveLearnedWords();
  }
}

void TForm1::VisitHelppage1Click() {
  const std::filesystem::path help = program_folder_ / "Help.html";
  if (!platform_.FileExists(help)) {
    throw std::runtime_error("The help page is missing: " + help.string() +
                             " (it comes with the program; reinstall it to get it back)");
  }
  RunOffTheHooksThread(
      [this, help] { platform_.ShellExecuteW(Handle, u"open", help.u16string(), kSwShowNormal); });
}

void TForm1::CheckforUpdatesnow1Click() {
  platform_.ShellExecuteW(Handle, u"open", u"", kSwShowNormal);
}

void TForm1::opensplash() {
  if (AboutShowing) return;  // one About window at a time
  ShowModal(AboutShowing, [this] { shell_.ShowAboutModal(); });
}

void TForm1::Exit1Click() {
  // Without a default layout from start-up there is nothing to go back to; Exit still exits.
  try {
    BroadcastInputLanguage(platform_, DefaultKeyboardLayout);
  } catch (const std::exception&) {
  }
  application_.Terminate();
}

void TForm1::SaveasDefault1Click() { SaveSettingsFile(chooser.SettingsWriter()); }

void TForm1::SaveSettingsFile(std::function<void()> save) {
  profile_.Saves().Save("settings", std::move(save));
}

void TForm1::KeymapHelp2Click() {
  OnScreenKeyboard1->SetChecked(!OnScreenKeyboard1->Checked());
  if (OnScreenKeyboard1->Checked()) form5_.PlaceOnMonitorOf(engine.TargetWindow());
  form5_.SetVisible(OnScreenKeyboard1->Checked());
  if (!form5_.Visible) return;
  platform_.ShowWindow(application_.Handle, kSwHide);
  form5_.MakeTopmost();
}

void TForm1::seticon(int inn) {
  // Called at every key: the tooltip is written again only when the picture changes.
  const TrayPicture picture = inn == 0 ? TrayPicture::KeymapOff : TrayPicture::KeymapOn;
  if (picture == TntTrayIcon1.Picture()) return;
  TntTrayIcon1.SetPicture(picture);
  UpdateTooltip();
}

void TForm1::UpdateTooltip() {
  // What is true now: the keymap in use and whether typing goes through it, as the icon shows.
  std::u16string hint = u"Kavolt Writer: ";
  if (chooser.ActiveKeymapFile.empty()) {
    hint += u"no keymap in use";
  } else {
    hint += chooser.CurrentLanguage + u" " + chooser.CurrentLayout;
    hint += TntTrayIcon1.Picture() == TrayPicture::KeymapOn ? u", on" : u", off";
  }
  TntTrayIcon1.SetHint(std::move(hint));
}

void TForm1::SetDisableKeyboard(bool value) {
  if (KeyHook) KeyHook->SetDisableKeyboard(value);
}

void TForm1::SwitchInputLanguage(const std::u16string& locale) {
  kavolt::SwitchInputLanguage(platform_, engine.TargetWindow(), locale);
}

void TForm1::keyitup() {
  applier.ShowKeymapOn(engine.KeymapOn());
  UpdateTooltip();  // it names the keymap now in use
  form5_.keyitup(program_folder_, chooser.KeymapDisplay, engine.TargetWindow());
}

void TForm1::ReportError(const std::string& message) {
  {
    const std::lock_guard<std::mutex> lock(errors_mutex_);
    pending_errors_.push_back(message);
  }
  platform_.PostMessageW(Handle, kShowErrorMessage, 0, 0);
}

std::intptr_t TForm1::WndProc(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == started_again_message_ && started_again_message_ != 0) {
    // The user started the program again, maybe not seeing the tray icon: show that it runs.
    if (!form5_.Visible) Guarded([this] { KeymapHelp2Click(); });
    return 0;
  }
  if (message == kWmHotKey && wparam == kToggleHotKeyId) {
    Guarded([this] { oggleScollLock1Click(); });
    return 0;
  }
  if (message == kWmTimer && wparam == kForegroundTimerId) {
    const WindowHandle front = platform_.GetForegroundWindow();
    if (front != window_in_front_) {
      window_in_front_ = front;
      Guarded([this, front] { ForegroundChanged(front); });
    }
    return 0;
  }
  if (message == kPasswordFocus) {
    const auto control = static_cast<WindowHandle>(lparam);
    const bool password = (wparam & kFocusOnPassword) != 0;
    const bool empty = (wparam & kFocusOnEmptyField) != 0;
    if (OnFocusReport) OnFocusReport(control, password, empty);
    engine.PasswordFocus(control, password);
    if (empty) engine.EmptyFieldFocus(control);
    applier.ShowKeymapOn(engine.ShownOn());
    applier.ShowCandidates(engine.Candidates());
    return 0;
  }
  if (message == kSaveLearnedWords) {
    SaveLearnedWords();
    return 0;
  }
  if (message == kHeldFileRead) {
    Guarded([this] { TakeHeldFilesRead(); });
    return 0;
  }
  if (message != kShowErrorMessage)
    return platform_.DefWindowProcW(Handle, message, wparam, lparam);
  for (;;) {
    std::string error;
    {
      const std::lock_guard<std::mutex> lock(errors_mutex_);
      if (pending_errors_.empty()) break;
      error = std::move(pending_errors_.front());
      pending_errors_.pop_front();
    }
    application_.ShowException(error);
  }
  return 0;
}

}  // namespace kavolt
