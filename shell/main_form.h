// The hidden main form: start-up and shutdown, the tray icon and its menu, and the wiring of
// the engine, the keymaps and the hooks. It owns all of them for the whole run.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_host.h"
#include "engine/engine_path.h"
#include "hooks/hook_watchdog.h"
#include "hooks/key_hook_component.h"
#include "hooks/mouse_hook_component.h"
#include "keymaps/catalogue.h"
#include "keymaps/keymap_chooser.h"
#include "keymaps/learned_words_file.h"
#include "keymaps/preferences_file.h"
#include "keymaps/xml_file.h"
#include "platform/platform.h"
#include "shell/application_memory.h"
#include "shell/keyboard_picture_form.h"
#include "shell/keymap_menus.h"
#include "shell/settings_controller.h"
#include "shell/settings_form.h"
#include "shell/user_profile.h"
#include "ui_model/application.h"
#include "ui_model/menu.h"
#include "ui_model/tray_icon.h"

namespace kavolt {

// What the Windows shell does for the main form.
class ShellWindows {
 public:
  virtual ~ShellWindows() = default;
  virtual void HideSplash() = 0;
  // Shows the About window and returns once it has closed.
  virtual void ShowAboutModal() = 0;
  // Shows the Settings window of host and returns once it has closed.
  virtual void ShowSettingsModal(SettingsHost& host) = 0;
  // Brings the Settings window, which is showing, to the front.
  virtual void BringSettingsToFront() = 0;
};

// The entry that starts the program at sign-in, the one the setup program writes.

inline constexpr unsigned kShowErrorMessage = 0x8001;  // WM_APP + 1, to our own window
inline constexpr unsigned kSaveLearnedWords = 0x8002;  // WM_APP + 2, to our own window
// WM_APP + 3, from the system's watch of the focus: wparam 1 for a password field, lparam the
// window that holds the focus.
inline constexpr unsigned kPasswordFocus = 0x8003;
// WM_APP + 4, from the saves' worker: a file of the user's that could not be read has been read.
inline constexpr unsigned kHeldFileRead = 0x8004;
inline constexpr unsigned kWmHotKey = 0x0312;  // WM_HOTKEY
inline constexpr int kToggleHotKeyId = 1;
// Where the system tells of no program coming to the front (Wine sends no foreground event),
// the window in front is looked at this often.
inline constexpr std::uintptr_t kForegroundTimerId = 1;
inline constexpr unsigned kForegroundCheckMs = 250;

class TForm1 : public TObject,
               public TrayIndicators,
               public KeyBlocker,
               public WindowRules,
               public ClimateHost,
               public ErrorReporter,
               public SettingsOwner {
 public:
  TForm1(Platform& platform, TApplication& application, TForm5& form5, ShellWindows& shell,
         std::filesystem::path program_folder);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The start-up sequence. No step stops it: a step that fails is reported and the next runs.
  void FormCreate();
  // Stops and frees both hooks and removes the tray icon; runs once.
  void FormDestroy();

  // Tray and menu commands.
  void trayclick(MouseButton button);
  // The window in front when the user opens the tray menu is the one typing goes back to.
  void TrayMenuOpening();
  void oggleScollLock1Click();
  void pausepromode1Click();
  void ToggleLearnWords();
  // "Always off in <name>": the application in front when the menu opened joins the off list.
  void AddToAlwaysOff();
  // Another window came to the front: with per-application memory, the state and the layout
  // the application had come back.
  void ForegroundChanged(WindowHandle window);
  // Told of each window the form has noticed in front, before it acts on it (the trace).
  std::function<void(WindowHandle)> OnWindowInFront;
  // Told of every report of the watch of the focus (kPasswordFocus), taken or not: the control,
  // whether it said the control hides what is typed, and whether it holds no text.
  std::function<void(WindowHandle, bool, bool)> OnFocusReport;
  // WindowRules: off in the applications of the off list, and in a full-screen window when the
  // user asks.
  bool KeymapOffIn(WindowHandle window) override;
  // The user's preferences (Preferences.xml), as read at start-up.
  const Preferences& UserPreferences() const { return preferences_; }
  // The candidate window, shown while the user's preferences offer candidates.
  void SetCandidateWindow(CandidateDisplay* window);
  // The candidate window: the user clicked candidate i.
  void TakeCandidate(std::size_t i);
  void ForgetLearnedWords() override;
  void VisitHelppage1Click();
  void CheckforUpdatesnow1Click();
  // "Settings": the Settings window, one at a time.
  void ManageProfiles1Click();
  void About1Click() { opensplash(); }
  void opensplash();
  void Exit1Click();
  void SaveasDefault1Click();
  void KeymapHelp2Click();

  // TrayIndicators: the tray picture and two check marks, for the engine.
  void seticon(int inn) override;
  bool PauseEnpsChecked() const { return pausepromode1->Checked(); }
  void SetPauseEnpsChecked(bool checked) override { pausepromode1->SetChecked(checked); }
  void SetToggleScrollLockChecked(bool checked) override { oggleScollLock1->SetChecked(checked); }
  // KeyBlocker: the engine's blocking switch, passed to the keyboard hook once it exists.
  bool DisableKeyboard() const override { return KeyHook && KeyHook->DisableKeyboard(); }
  void SetDisableKeyboard(bool value) override;
  bool UpdateHook() override { return KeyHook && KeyHook->UpdateHook(); }
  // ClimateHost: what a change of keymap asks of the program.
  void SwitchInputLanguage(const std::u16string& locale) override;
  void keyitup() override;
  void ShowError(const std::string& message) override { application_.ShowException(message); }
  // ErrorReporter: shown from our own window's message, after the hook callback returned.
  void ReportError(const std::string& message) override;
  // SettingsOwner: what applying the Settings window's choices asks of the program.
  const Preferences& PreferencesInUse() const override;
  void ChangePreferences(Preferences preferences) override;
  void SaveStartKeymap(const std::u16string& language, const std::u16string& layout) override;

  WindowHandle Handle = 0;  // the form's own (hidden) window
  // The candidate window's, whose clicks are its own; 0 while there is none.
  WindowHandle CandidateWindowHandle = 0;
  TTrayIcon TntTrayIcon1;
  TMenuItem TntPopupMenu1;
  // The tray menu's items, by the names the program has always given them.
  TMenuItem* Layout1;                 // "Layout": the layouts of the chosen language
  TMenuItem* Language1;               // "Language": the languages of the keymaps in Data
  TMenuItem* N2;                      // the first separator
  TMenuItem* SaveasDefault1;          // "Save as Default"
  TMenuItem* OnScreenKeyboard1;       // "Display Keyboard ": the keyboard picture window
  TMenuItem* N1;                      // the second separator
  TMenuItem* oggleScollLock1;         // "Toggle (Scoll Lock)", spelt so on purpose
  TMenuItem* pausepromode1;           // "Pause ENPS Mode"
  TMenuItem* LearnWordsItem;          // "Learn words": a candidate taken is learned
  TMenuItem* ForgetLearnedWordsItem;  // "Forget learned words"
  TMenuItem* AlwaysOffItem;           // "Always off in <name>", for the application in front
  TMenuItem* ManageProfiles1;         // "Settings": the Settings window
  TMenuItem* sett1;                   // "Key Preview", hidden
  TMenuItem* CheckforUpdatesnow1;     // "Check for Updates", hidden
  TMenuItem* VisitHelppage1;          // "Visit Help page": Help.html
  TMenuItem* About1;                  // "About Kavolt"
  TMenuItem* Exit1;                   // "Exit"

  std::unique_ptr<TCPMouseHook> MouseHook;
  std::unique_ptr<TCPKeyHook> KeyHook;
  // Restarts the hooks when Windows has removed them; runs while they do.
  std::unique_ptr<HookWatchdog> Watchdog;
  std::u16string DefaultKeyboardLayout;
  bool AboutShowing = false;
  bool SettingsShowing = false;

  // The key handler and what applies each key's result to the tray, the hook and the output.
  EnginePath path;
  Transliterator& engine = path.engine;
  KeyResultApplier& applier = path.applier;
  KeymapCatalogue catalogue;
  KeymapChooser chooser;
  std::unique_ptr<KeymapMenus> keymap_menus;  // made once the menus it fills exist

  // The watchdog's remedies: a hook stopped and started again, and the composition ended.
  void RestartKeyHook();
  void RestartMouseHook();
  // Returns once the work started off the hooks' thread (opening the help page, saving the
  // settings) has ended.
  void WaitForBackgroundWork();

 private:
  void BuildMenu();
  // Transliteration on or off, shown in the tray, as the key handler does at every key.
  void SetKeymapOn(bool on);
  // The words the user took, from their profile; a damaged file is set aside and told once.
  void LoadLearnedWords();
  // The language of an older learned-words file's Devanagari words; empty when it cannot be told.
  std::string OlderFilesDevanagariLanguage() const;
  // Saves the learned words as they are now, off the hooks' thread.
  void SaveLearnedWords();
  // The user's preferences from their profile: defaults when there are none, and when the file
  // is broken (told once). Then the hot key is registered.
  void LoadPreferences();
  void SavePreferences();
  // A held file has been read again (kHeldFileRead): what it holds is joined with the changes
  // made meanwhile, used and saved.
  void TakeHeldFilesRead();
  void RegisterToggleHotKey();
  // Writes Settings.xml with save (a chooser's settings writer), off the hooks' thread, one
  // write at a time.
  void SaveSettingsFile(std::function<void()> save);
  // The preferences as they are now, in the engine, the menu and the output.
  void UsePreferences();
  // The tray icon's tooltip, after the keymap in use and the picture.
  void UpdateTooltip();
  // Runs work on a thread of its own: the hooks' thread must answer every key within Windows'
  // time-out (about 300 ms), and a slow disk or a browser starting can take longer. An error is
  // reported from our window once it is back.
  void RunOffTheHooksThread(std::function<void()> work);
  // Runs one step; an error is shown in the standard error box and the caller goes on.
  void Guarded(const std::function<void()>& step);
  std::intptr_t WndProc(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

  Platform& platform_;
  TApplication& application_;
  TForm5& form5_;
  ShellWindows& shell_;
  std::filesystem::path program_folder_;
  std::mutex errors_mutex_;  // pending_errors_ is filled from the background work too
  std::deque<std::string> pending_errors_;
  Preferences preferences_;
  ApplicationMemory applications_;    // each application's state, given back
  WindowHandle window_in_front_ = 0;  // as the latest check saw it
  // The application the tray menu's "Always off in" names.
  std::u16string application_for_menu_;
  CandidateDisplay* candidate_window_ = nullptr;
  WindowPolicyTable window_policies_;  // the shipped rows and the user's
  std::vector<std::future<void>> background_;
  unsigned started_again_message_ = 0;  // a second copy was started
  bool destroyed_ = false;
  // Last: it finishes its saves before anything they use goes.
  // The user's files, saved off the hooks' thread.
  UserProfile profile_{platform_,
                       {[this](const std::u16string& text) {
                          platform_.MessageBoxW(0, text, application_.Title, kMbOk | kMbIconError);
                        },
                        [this] { platform_.PostMessageW(Handle, kHeldFileRead, 0, 0); },
                        [this](const std::string& error) { ReportError(error); }}};
  // The Settings window's program side.
  SettingsController settings_{platform_, chooser, *this, program_folder_};
};

}  // namespace kavolt
