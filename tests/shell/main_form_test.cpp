#include "shell/main_form.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "keymaps/settings_file.h"
#include "shell/single_instance.h"
#include "simulation/key_driver.h"
#include "simulation/key_notation.h"
#include "tests/support/fake_hook_libraries.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fake_shell.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::Ascii;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::KeymapXml;
using testing::WriteFile;

class Form1Test : public ::testing::Test {
 protected:
  Form1Test() {
    platform.SetModuleFolder(folder.path());
    platform.SetRegistry(RegistryRoot::CurrentUser, u"Keyboard Layout\\Preload", u"1", u"00000409");
    platform.SetToggled(vk::kScroll, true);
    bus.Install(platform, folder / "Bus.dll");
    bird.Install(platform, folder / "Bird.dll");
    WriteFile(folder / "Data/hindi.xml", KeymapXml("Hindi", "ITRANS"));
    WriteFile(folder / "Data/tamil.xml", KeymapXml("Tamil", "ITRANS", "", "0449"));
    application.Title = u"Kavolt Writer";
    application.Handle = 0x77;
  }

  // Keys as the keyboard hook component delivers them to the form.
  KeyDriver KeysThroughTheHook() {
    return KeyDriver(platform, [this](TObject& sender, TKeyStates states, TKeyNames names) {
      form->KeyHook->OnKey(sender, states, names);
    });
  }

  // The shipped Hindi Casual layout and its model, chosen at start-up.
  void UseHindiCasual() {
    std::filesystem::copy_file(testing::TestData("shipped/hindi-casual.xml"),
                               folder / "Data/hindi-casual.xml");
    std::filesystem::copy_file(testing::TestData("shipped/hi.casual"), folder / "Data/hi.casual");
    WriteFile(folder / "Settings.xml", SettingsFileBytes(u"Hindi", u"Casual"));
  }

  TForm1& Start() {
    form.emplace(platform, application, form5, shell, folder.path());
    form->FormCreate();
    return *form;
  }

  // Started with the Hindi Casual layout and a browser's window of that title in front, its
  // candidates shown to display.
  static constexpr WindowHandle kBrowser = 0x520;
  void StartCasualInBrowser(std::u16string title, CandidateDisplay& display) {
    UseHindiCasual();
    platform.AddWindow(kBrowser, u"Chrome_WidgetWin_1", std::move(title));
    Start();
    platform.SetForeground(kBrowser);
    form->SetCandidateWindow(&display);
  }

  // The calls of these names, in order.
  std::vector<std::string> Calls(std::initializer_list<std::string> names) const {
    std::vector<std::string> picked;
    for (const std::string& call : platform.calls()) {
      for (const std::string& name : names) {
        if (call.rfind(name + "(", 0) == 0) picked.push_back(call);
      }
    }
    return picked;
  }

  testing::ScratchFolder folder;
  testing::FakePlatform platform;
  testing::FakeBus bus;
  testing::FakeBird bird;
  testing::FakeKeyboardWindow keyboard_window;
  testing::FakeShellWindows shell;
  TApplication application{platform};
  TForm5 form5{platform, keyboard_window};
  std::optional<TForm1> form;
};

TEST_F(Form1Test, StartUpRunsItsStepsInOrder) {
  form.emplace(platform, application, form5, shell, folder.path());
  // The tray icon, and with it Exit, comes before the hooks.
  std::optional<std::size_t> hook_calls_when_tray_shown;
  form->TntTrayIcon1.OnChange = [&] {
    if (form->TntTrayIcon1.Visible() && !hook_calls_when_tray_shown)
      hook_calls_when_tray_shown = bus.calls.size();
  };
  platform.ClearRecords();  // what building the form did
  form->FormCreate();
  EXPECT_EQ(hook_calls_when_tray_shown, 0u);
  auto first = [&](const std::string& name) {
    const auto& calls = platform.calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind(name + "(", 0) == 0) return i;
    }
    return calls.size();
  };
  // The keymaps before the hooks, so that the first key finds one; the regional set-up last.
  EXPECT_LT(first("FindFiles"), first("LoadLibraryW"));
  EXPECT_LT(first("LoadLibraryW"), first("GetVersionExW"));
  EXPECT_EQ(shell.splash_hidden, 1);
  EXPECT_THAT(bus.calls, ElementsAre("StartLL(0x1002,49153,0,0)"));
  EXPECT_THAT(bird.calls, ElementsAre("Start(0x1001,49152,000000000)"));
  EXPECT_TRUE(form->TntTrayIcon1.Visible());
  EXPECT_EQ(form->TntTrayIcon1.BalloonTitle, u"Kavolt Writer :: Online Update");
  EXPECT_EQ(form->engine.OwnWindow, form->Handle);
  EXPECT_EQ(form->DefaultKeyboardLayout, u"00000409");
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Hindi");  // no Settings.xml: the first
  EXPECT_EQ(form->engine.TableCount(), 1);
  EXPECT_FALSE(application.Terminated());
  EXPECT_THAT(platform.message_boxes, IsEmpty());
}

// The tooltip says which keymap is in use and whether typing goes through it, whatever changed
// last: the light, the menu's toggle or a layout chosen from the menu.
TEST_F(Form1Test, TheTooltipSaysWhatIsTrue) {
  Start();
  EXPECT_EQ(Ascii(form->TntTrayIcon1.Hint()), "Kavolt Writer: Hindi ITRANS, on");
  platform.SetToggled(vk::kScroll, false);
  KeyDriver keys(platform, [&](TObject& sender, TKeyStates states, TKeyNames names) {
    form->applier.Apply(form->engine.OnKeyPressed(sender, states, names));
  });
  keys.Type("a");
  EXPECT_EQ(Ascii(form->TntTrayIcon1.Hint()), "Kavolt Writer: Hindi ITRANS, off");
  form->oggleScollLock1Click();
  EXPECT_EQ(Ascii(form->TntTrayIcon1.Hint()), "Kavolt Writer: Hindi ITRANS, on");
  form->Language1->operator[](1).Click();
  EXPECT_EQ(Ascii(form->TntTrayIcon1.Hint()), "Kavolt Writer: Tamil ITRANS, on");
}

TEST_F(Form1Test, WithNoKeymapTheTooltipSaysSo) {
  std::filesystem::remove_all(folder / "Data");
  Start();
  EXPECT_EQ(Ascii(form->TntTrayIcon1.Hint()), "Kavolt Writer: no keymap in use");
}

struct ScrollCase {
  std::uint8_t state;
  bool on;
};

TEST_F(Form1Test, TheScrollLockLightDecidesTheStartingState) {
  for (const ScrollCase& c : {ScrollCase{0x01, true}, ScrollCase{0x00, false},
                              ScrollCase{0x81, false}, ScrollCase{0x80, false}}) {
    platform.SetKeyStateByte(vk::kScroll, c.state);
    Start();
    EXPECT_EQ(form->engine.KeymapOn(), c.on) << int{c.state};
    EXPECT_EQ(form->oggleScollLock1->Checked(), c.on);
    EXPECT_EQ(form->TntTrayIcon1.Picture(), c.on ? TrayPicture::KeymapOn : TrayPicture::KeymapOff);
    form.reset();
  }
}

// Nothing of the program uses .NET: a machine without it (a fresh Wine prefix) starts and types.
TEST_F(Form1Test, WithoutDotNetItStartsAndRuns) {
  testing::FakePlatform bare;  // no .NET keys
  bare.SetModuleFolder(folder.path());
  bus.Install(bare, folder / "Bus.dll");
  bird.Install(bare, folder / "Bird.dll");
  TApplication app(bare);
  TForm5 window(bare, keyboard_window);
  TForm1 lone(bare, app, window, shell, folder.path());
  lone.FormCreate();
  EXPECT_THAT(bare.message_boxes, IsEmpty());
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(lone.KeyHook->Enabled());
}

TEST_F(Form1Test, RegionalSetupRunsOnlyOffNt6) {
  Start();
  EXPECT_THAT(platform.CallsNamed("ShellExecuteW"), IsEmpty());
  form.reset();
  platform.SetVersion(OsVersion{2, 5, 1, u"Service Pack 3"});  // XP
  Start();
  EXPECT_THAT(platform.CallsNamed("ShellExecuteW"),
              ElementsAre("ShellExecuteW(0x77,open," + (folder / "Prereq.exe").string() + ",1)"));
  EXPECT_TRUE(application.Terminated());
}

TEST_F(Form1Test, BrokenFilesAreReportedAndStartUpCarriesOn) {
  WriteFile(folder / "Data/broken.xml", "<Keymap><Info>");
  WriteFile(folder / "Data/hindi.xml", KeymapXml("Hindi", "ITRANS", "<!-- x -->"));
  WriteFile(folder / "Settings.xml",
            "<Settings><Lang>Hindi</Lang><Layout>ITRANS</Layout></Settings>");
  Start();
  ASSERT_EQ(platform.message_boxes.size(), 2u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("broken.xml: is not well-formed"));
  EXPECT_THAT(platform.message_boxes[1], ::testing::HasSubstr("hindi.xml: entry 1"));
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Tamil");
  EXPECT_TRUE(form->TntTrayIcon1.Visible());
  EXPECT_TRUE(form->KeyHook->Enabled());
}

TEST_F(Form1Test, AnEmptyDataFolderStillBringsUpTheTrayAndHooks) {
  std::filesystem::remove_all(folder / "Data");
  Start();
  EXPECT_EQ(form->engine.TableCount(), 0);
  EXPECT_TRUE(form->TntTrayIcon1.Visible());
  EXPECT_TRUE(form->KeyHook->Enabled() && form->MouseHook->Enabled());
  EXPECT_EQ(platform.message_boxes.size(), 1u);
}

TEST_F(Form1Test, ShutdownStopsRunningHooksAndRemovesTheIcon) {
  Start();
  form.reset();
  EXPECT_THAT(bus.calls, ElementsAre("StartLL(0x1002,49153,0,0)", "StopLL()"));
  EXPECT_THAT(bird.calls, ElementsAre("Start(0x1001,49152,000000000)", "Stop()"));
  EXPECT_FALSE(platform.WindowAlive(0x1002));
}

TEST_F(Form1Test, HooksWindowsRemovedAreRestartedAndTheCompositionEnds) {
  Start();
  form->engine.check_continuity(u"k");  // a composition in progress
  bus.last_event_time = 1000;
  bird.last_event_time = 900;
  platform.last_input_tick = 1000;
  platform.tick_count = 3000;
  platform.SendMessage(form->Watchdog->Window(), 0x0113, 1, 0);  // its timer: all was seen
  EXPECT_THAT(bus.calls, ElementsAre("StartLL(0x1002,49153,0,0)"));

  platform.last_input_tick = 2000;  // typed, and neither hook was called
  platform.SendMessage(form->Watchdog->Window(), 0x0113, 1, 0);  // the probe
  platform.tick_count = 3250;                                    // unanswered
  platform.SendMessage(form->Watchdog->Window(), 0x0113, 1, 0);
  EXPECT_THAT(bus.calls,
              ElementsAre("StartLL(0x1002,49153,0,0)", "StopLL()", "StartLL(0x1002,49153,0,0)"));
  EXPECT_THAT(bird.calls, ElementsAre("Start(0x1001,49152,000000000)", "Stop()",
                                      "Start(0x1001,49152,000000000)"));
  EXPECT_TRUE(form->KeyHook->Enabled());
  EXPECT_TRUE(form->MouseHook->Enabled());
  EXPECT_EQ(form->engine.composition().cfstr, u"");
  EXPECT_THAT(platform.message_boxes, IsEmpty());  // quietly
}

// A keyboard hook that hears every key says nothing of the mouse hook: each answers a probe of
// its own, and only the one that does not is restarted.
TEST_F(Form1Test, EachHookIsProvedAliveByItsOwnProbe) {
  Start();
  bus.calls.clear();
  bird.calls.clear();
  bus.last_event_time = 1000;
  bird.last_event_time = 900;
  platform.last_input_tick = 2000;  // a click the mouse hook never heard
  platform.tick_count = 3000;
  platform.SendMessage(form->Watchdog->Window(), 0x0113, 1, 0);
  EXPECT_THAT(platform.CallsNamed("keybd_event"),
              ElementsAre("keybd_event(232,0x0,2," + std::to_string(bus::kWatchdogProbe) + ")"));
  EXPECT_THAT(platform.CallsNamed("mouse_event"),
              ElementsAre("mouse_event(0x1,0,0,0," + std::to_string(bird::kWatchdogProbe) + ")"));
  bus.last_event_time = 3001;  // the keyboard hook hears its probe
  platform.tick_count = 3250;
  platform.SendMessage(form->Watchdog->Window(), 0x0113, 1, 0);
  EXPECT_THAT(bus.calls, IsEmpty());
  EXPECT_THAT(bird.calls, ElementsAre("Stop()", "Start(0x1001,49152,000000000)"));
}

TEST_F(Form1Test, ShutdownWithoutHookLibrariesStopsNothing) {
  testing::FakePlatform bare;
  TApplication app(bare);
  TForm5 window(bare, keyboard_window);
  {
    TForm1 lone(bare, app, window, shell, folder.path());
    lone.FormCreate();
    EXPECT_FALSE(lone.KeyHook->Enabled());
    EXPECT_TRUE(lone.TntTrayIcon1.Visible());
  }
  EXPECT_THAT(bare.CallsNamed("FreeLibrary"), IsEmpty());
}

// The item of the Layout submenu with this caption.
TMenuItem& LayoutItem(TForm1& form, std::u16string_view caption) {
  for (int i = 0; i < form.Layout1->Count(); ++i) {
    if ((*form.Layout1)[i].Caption == caption) return (*form.Layout1)[i];
  }
  throw std::logic_error("no such layout");
}

// What the engine typed: the UTF-16 units of the key-down keystrokes it injected.
std::u16string Typed(const testing::FakePlatform& platform) {
  std::u16string typed;
  for (const KeyboardInput& input : platform.sent()) {
    if (input.dwFlags == kKeyEventUnicode) typed += static_cast<char16_t>(input.wScan);
  }
  return typed;
}

TEST_F(Form1Test, BrokenKeymapsChosenFromTheTrayMenuAreReportedAndTypingGoesOn) {
  WriteFile(folder / "Data/z-bad-locale.xml", KeymapXml("Hindi", "Bad Locale",
                                                        "<E><Input>6B</Input><Output>0916"
                                                        "</Output></E>",
                                                        "hi-IN"));
  std::string bad_picture =
      KeymapXml("Hindi", "Bad Picture", "<E><Input>6B</Input><Output>0917</Output></E>");
  bad_picture.replace(bad_picture.find("picture.jpg"), 11, "x.png");
  WriteFile(folder / "Data/z-bad-picture.xml", bad_picture);
  WriteFile(folder / "Display/x.png", "png");
  Start();
  KeyDriver keys(platform, form->KeyHook->OnKey);
  platform.SetForeground(0x500);

  LayoutItem(*form, u"Bad Locale").Click();
  LayoutItem(*form, u"Bad Picture").Click();
  EXPECT_THAT(platform.message_boxes,
              ElementsAre("Kavolt Writer: ''$hi-I'' is not a valid integer value.",
                          "Kavolt Writer: Unknown picture file extension (.png)"));
  EXPECT_EQ(form->chooser.CurrentLayout, u"Bad Picture");
  platform.ClearRecords();
  keys.Type("k");
  EXPECT_EQ(Typed(platform), u"\u0917");
  EXPECT_FALSE(application.Terminated());
}

// Typing goes back to the window that was in front when the user opened the tray menu, even when
// nothing was typed there, and never to one of our own windows: keys pressed while the menu is
// open go to the tray's window.
TEST_F(Form1Test, AMenuChoiceGivesTheFocusBackToTheWindowInFrontWhenTheMenuOpened) {
  constexpr WindowHandle kTyped = 0x500, kClicked = 0x600, kTray = 0x700;
  platform.AddWindow(kTray, u"KavoltWriterTray", u"Kavolt Writer",
                     testing::FakePlatform::kOwnProcess);
  Start();
  KeyDriver keys(platform, form->KeyHook->OnKey);
  platform.SetForeground(kTyped);
  keys.Type("k");
  platform.SetForeground(kClicked);  // the user clicks into another application
  form->TntTrayIcon1.OnPopup();      // and opens the tray menu, which takes the front
  platform.SetForeground(kTray);
  keys.Type("{Down}{Down}{Enter}");
  platform.ClearRecords();
  (*form->Language1)[1].Click();  // Tamil
  EXPECT_THAT(Calls({"SetForegroundWindow", "PostMessageW"}),
              ElementsAre("SetForegroundWindow(0x600)", "PostMessageW(0x600,80,0x449,0x4490449)",
                          "PostMessageW(0x600,81,0x449,0x4490449)"));
  platform.ClearRecords();
  keys.Type("k");
  EXPECT_EQ(form->engine.TargetWindow(), kClicked);
}

// Clicking the tray icon brings the taskbar (or, on Windows 11, the overflow of hidden icons)
// to the front first: the editor typed in before still gets the focus and the language.
TEST_F(Form1Test, AMenuOpenedFromTheTaskbarGivesTheFocusBackToTheEditor) {
  constexpr WindowHandle kEditor = 0x500, kTaskbar = 0x800, kOverflow = 0x900;
  platform.AddWindow(kTaskbar, u"Shell_TrayWnd", u"");
  platform.AddWindow(kOverflow, u"TopLevelWindowForOverflowXamlIsland", u"");
  Start();
  KeyDriver keys(platform, form->KeyHook->OnKey);
  platform.SetForeground(kEditor);
  keys.Type("k");
  int language = 1;  // Tamil, then Hindi again
  for (WindowHandle in_front : {kTaskbar, kOverflow}) {
    platform.SetForeground(in_front);
    form->TntTrayIcon1.OnPopup();
    platform.ClearRecords();
    (*form->Language1)[language--].Click();
    EXPECT_THAT(Calls({"SetForegroundWindow"}), ElementsAre("SetForegroundWindow(0x500)"));
  }
}

TEST_F(Form1Test, TheTrayMenuHoldsItsItemsAsGiven) {
  Start();
  std::vector<std::string> items;
  for (int i = 0; i < form->TntPopupMenu1.Count(); ++i) {
    const TMenuItem& item = form->TntPopupMenu1[i];
    items.push_back(Utf16ToUtf8(item.Caption) + "|" + std::to_string(item.GroupIndex) +
                    (item.Visible ? "" : "|hidden") + (item.Checked() ? "|checked" : "") +
                    (item.RadioItem ? "|radio" : ""));
  }
  const std::string hyphens(23, '-');
  EXPECT_THAT(
      items,
      ElementsAre("Layout|0", "Language|0", hyphens + "|0", "Save as Default|0",
                  "Display Keyboard |1", hyphens + "|1", "Toggle (Scoll Lock)|1|checked",
                  "Pause ENPS Mode|1", "Learn words|1|checked", "Forget learned words|1",
                  "Always off in|1|hidden", "Settings|1", "Key Preview|3|hidden",
                  "Check for Updates|3|hidden", "Visit Help page|3", "About Kavolt|3", "Exit|4"));
  platform.ClearRecords();
  form->N1->Click();  // the separators do nothing
  form->N2->Click();
  EXPECT_THAT(platform.calls(), IsEmpty());
  EXPECT_THAT(platform.message_boxes, IsEmpty());
}

TEST_F(Form1Test, ToggleFlipsTheStateTheMarkTheIconAndTheLight) {
  Start();
  platform.ClearRecords();
  form->oggleScollLock1->Click();
  EXPECT_FALSE(form->engine.KeymapOn());
  EXPECT_FALSE(form->oggleScollLock1->Checked());
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOff);
  // The flip is marked as the program's own keystroke.
  const std::string own = std::to_string(kOwnKeystroke);
  EXPECT_THAT(
      platform.CallsNamed("keybd_event"),
      ElementsAre("keybd_event(145,0x46,1," + own + ")", "keybd_event(145,0x46,3," + own + ")"));
  form->oggleScollLock1->Click();
  EXPECT_TRUE(form->engine.KeymapOn());
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOn);
}

TEST_F(Form1Test, SmallCommands) {
  Start();
  form->pausepromode1->Click();
  EXPECT_TRUE(form->PauseEnpsChecked());
  form->pausepromode1->Click();
  EXPECT_FALSE(form->PauseEnpsChecked());

  platform.ClearRecords();
  form->VisitHelppage1->Click();  // no help page beside the program
  EXPECT_THAT(platform.CallsNamed("ShellExecuteW"), IsEmpty());
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("The help page is missing: "));
  WriteFile(folder / "Help.html", "<html></html>");
  form->VisitHelppage1->Click();
  form->WaitForBackgroundWork();
  EXPECT_THAT(platform.CallsNamed("ShellExecuteW"),
              ElementsAre("ShellExecuteW(0x1000,open," + (folder / "Help.html").string() + ",1)"));

  platform.ClearRecords();
  form->trayclick(MouseButton::Right);
  EXPECT_THAT(platform.calls(), IsEmpty());
  // A left click switches as the menu's toggle does: the state, the icon and the light.
  const bool on = form->engine.KeymapOn();
  form->trayclick(MouseButton::Left);
  EXPECT_EQ(form->engine.KeymapOn(), !on);
  EXPECT_EQ(form->oggleScollLock1->Checked(), !on);
  const std::string own = std::to_string(kOwnKeystroke);
  EXPECT_THAT(platform.calls(),
              ElementsAre("MapVirtualKeyW(145,0)", "keybd_event(145,0x46,1," + own + ")",
                          "keybd_event(145,0x46,3," + own + ")"));
}

TEST_F(Form1Test, OnlyOneAboutWindowAtATime) {
  Start();
  shell.while_about_shown = [this] {
    EXPECT_TRUE(form->AboutShowing);
    form->About1->Click();
  };
  form->About1->Click();
  EXPECT_EQ(shell.about_shown, 1);
  EXPECT_FALSE(form->AboutShowing);
}

TEST_F(Form1Test, ExitRestoresTheInputLanguageAndEnds) {
  Start();
  platform.ClearRecords();
  form->Exit1->Click();
  EXPECT_THAT(platform.calls(),
              ElementsAre("PostMessageW(0xFFFF,80,0x409,0x4090409)",
                          "PostMessageW(0xFFFF,81,0x409,0x4090409)", "PostQuitMessage(0)"));
  EXPECT_TRUE(application.Terminated());
}

TEST_F(Form1Test, ExitWithoutADefaultLayoutStillEnds) {
  Start();
  form->DefaultKeyboardLayout = u"False";
  platform.ClearRecords();
  form->Exit1->Click();
  EXPECT_THAT(platform.calls(), ElementsAre("PostQuitMessage(0)"));
  EXPECT_THAT(platform.message_boxes, IsEmpty());
}

// A browser starting or a slow disk may take seconds; the hooks' thread has about 300 ms for
// each key before Windows drops the hook.
TEST_F(Form1Test, TheHelpPageAndSavingRunOffTheHooksThread) {
  Start();
  WriteFile(folder / "Help.html", "<html></html>");
  form->VisitHelppage1->Click();
  form->SaveasDefault1->Click();
  form->WaitForBackgroundWork();
  ASSERT_TRUE(platform.ThreadOfLast("ShellExecuteW"));
  EXPECT_NE(*platform.ThreadOfLast("ShellExecuteW"), std::this_thread::get_id());
  ASSERT_TRUE(platform.ThreadOfLast("MoveFileExW"));
  EXPECT_NE(*platform.ThreadOfLast("MoveFileExW"), std::this_thread::get_id());
  EXPECT_EQ(testing::ReadFile(folder / "Settings.xml"), SettingsFileBytes(u"Hindi", u"ITRANS"));
  EXPECT_THAT(platform.message_boxes, IsEmpty());
}

TEST_F(Form1Test, SavingWhereItCannotWriteShowsTheReason) {
  Start();
  platform.FailNext("CreateFileW");
  form->SaveasDefault1->Click();
  form->WaitForBackgroundWork();
  platform.SendMessage(form->Handle, kShowErrorMessage, 0, 0);  // shown from our window
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0],
              ::testing::StartsWith("Kavolt Writer: Cannot create file \""));
}

// A candidate taken that was not the first is saved in the user's profile once the hook has
// returned, off the hooks' thread, and comes first after a restart; "Forget learned words"
// empties the file, and "Learn words" switches learning off.
// The hot key switches as the menu's toggle does: the state, the icon, the check mark and the
// light stay in step. The default one, another from the preferences, none, or one another
// program holds (told once; Scroll Lock and the tray icon still switch).
TEST_F(Form1Test, TheHotKeySwitchesAsTheToggleDoes) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  struct HotKeyCase {
    const char* preferences;  // nullptr: none
    std::optional<std::pair<unsigned, unsigned>> registered;
    std::size_t messages;
  };
  const HotKeyCase cases[] = {
      {nullptr, std::pair{0x4007u, unsigned{'K'}}, 0},
      {"<Preferences><HotKey>Ctrl+Alt+H</HotKey></Preferences>", std::pair{0x4003u, unsigned{'H'}},
       0},
      {"<Preferences><HotKey>None</HotKey></Preferences>", std::nullopt, 0},
  };
  for (const HotKeyCase& c : cases) {
    SCOPED_TRACE(c.preferences ? c.preferences : "no preferences");
    std::filesystem::remove_all(profile / "Kavolt Writer");
    if (c.preferences) WriteFile(profile / "Kavolt Writer/Preferences.xml", c.preferences);
    form.reset();
    platform.hot_keys.clear();
    platform.message_boxes.clear();
    platform.SetToggled(vk::kScroll, true);
    Start();
    EXPECT_EQ(platform.message_boxes.size(), c.messages);
    if (!c.registered) {
      EXPECT_TRUE(platform.hot_keys.empty());
      continue;
    }
    EXPECT_EQ(platform.hot_keys.at(kToggleHotKeyId), *c.registered);
    for (const bool on : {false, true}) {
      platform.SendMessage(form->Handle, kWmHotKey, kToggleHotKeyId, 0);
      EXPECT_EQ(form->engine.KeymapOn(), on);
      EXPECT_EQ(form->oggleScollLock1->Checked(), on);
      EXPECT_EQ(form->TntTrayIcon1.Picture(), on ? TrayPicture::KeymapOn : TrayPicture::KeymapOff);
      EXPECT_EQ(platform.KeyStateByte(vk::kScroll) & 1, on ? 1 : 0);
    }
  }
  form.reset();
  EXPECT_TRUE(platform.hot_keys.empty());  // given back at exit
  platform.TakeHotKey(7, 'K');
  std::filesystem::remove_all(profile / "Kavolt Writer");
  platform.message_boxes.clear();
  Start();
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("Ctrl+Alt+Shift+K is taken"));
}

// The keys already on their way when the hot key switches (the release of its own modifiers,
// letters typed fast) still see the light as it was; none of them undoes the switch, two
// presses in a row switch twice, and a flip the system never takes is given up after a second.
TEST_F(Form1Test, EveryPressOfTheHotKeySwitchesThoughTheLightLags) {
  Start();
  platform.lock_flips_land_later = true;
  KeyDriver keys(platform, [&](TObject& sender, const TKeyStates& states, const TKeyNames& names) {
    form->applier.Apply(form->engine.OnKeyPressed(sender, states, names));
  });
  const auto press_hot_key = [&] {
    keys.Type("{Ctrl down}{Alt down}{Shift down}");
    platform.SendMessage(form->Handle, kWmHotKey, kToggleHotKeyId, 0);
    keys.Type("{Shift up}{Alt up}{Ctrl up}");
  };
  const auto shown_on = [&] { return form->TntTrayIcon1.Picture() == TrayPicture::KeymapOn; };

  press_hot_key();
  EXPECT_FALSE(form->engine.KeymapOn());
  EXPECT_FALSE(shown_on());
  press_hot_key();
  EXPECT_TRUE(form->engine.KeymapOn());
  EXPECT_TRUE(shown_on());
  platform.LandLockFlips();
  EXPECT_EQ(platform.KeyStateByte(vk::kScroll) & 1, 1);
  const std::size_t typed = platform.CallsNamed("SendInput").size();
  keys.Type("k");
  EXPECT_GT(platform.CallsNamed("SendInput").size(), typed);

  press_hot_key();
  keys.Type("k");  // before the light has followed: typed as itself
  EXPECT_FALSE(form->engine.KeymapOn());
  platform.LandLockFlips();
  keys.Type("k");
  EXPECT_FALSE(form->engine.KeymapOn());
  EXPECT_FALSE(shown_on());

  // The flip never lands: after a second the light is the switch again.
  press_hot_key();
  EXPECT_TRUE(form->engine.KeymapOn());
  TKeyStates late = keys.StatesFor('K', true);
  late.KeyInfo.time = platform.tick_count + 1001;
  TObject sender;
  form->applier.Apply(form->engine.OnKeyPressed(sender, late, keys.NamesFor('K')));
  EXPECT_FALSE(form->engine.KeymapOn());
  EXPECT_FALSE(shown_on());
}

TEST_F(Form1Test, BrokenPreferencesMeanDefaultsAndOneMessage) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  WriteFile(profile / "Kavolt Writer/Preferences.xml", "<Preferences><LearnWords>perhaps");
  Start();
  EXPECT_EQ(form->UserPreferences(), Preferences{});
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("Preferences.xml: "));
  EXPECT_EQ(platform.hot_keys.size(), 1u);  // the default hot key
  form.reset();
  platform.message_boxes.clear();
  Start();
  EXPECT_THAT(platform.message_boxes, IsEmpty());
  // Where the profile cannot be written, a change says why, once the save has failed.
  form->TrayMenuOpening();
  platform.FailNext("CreateFileW");
  form->LearnWordsItem->Click();
  form->WaitForBackgroundWork();
  platform.SendMessage(form->Handle, kShowErrorMessage, 0, 0);
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("Cannot create file"));
}

// The Settings window shows what is true now, applies all the user's choices at once, or none
// with the reason, and what it applied comes back after a restart.
class Form1SettingsTest : public Form1Test {
 protected:
  Form1SettingsTest() {
    platform.SetUserDataFolder(profile.path());
    WriteFile(folder / "Data/tamil_casual.xml", KeymapXml("Tamil", "Phonetic", "", "0449"));
    WriteFile(folder / "Settings.xml", SettingsFileBytes(u"Hindi", u"ITRANS"));
    WriteFile(profile / "Kavolt Writer/Preferences.xml",
              "<Preferences><AlwaysOff><Application>game.exe</Application>"
              "<Application>term.exe</Application></AlwaysOff></Preferences>");
  }
  // What the user sees when the window opens, and what it does with it.
  std::optional<std::string> InSettings(const std::function<void(SettingsChoices&)>& change) {
    std::optional<std::string> refused;
    shell.while_settings_shown = [&](SettingsHost& host) {
      SettingsChoices choices = host.CurrentSettings();
      change(choices);
      refused = host.ApplySettings(choices);
    };
    form->ManageProfiles1->Click();
    form->WaitForBackgroundWork();
    return refused;
  }
  std::optional<std::u16string> RunEntry() {
    return platform.RegQueryString(RegistryRoot::CurrentUser, kRunKey, kRunValue);
  }

  testing::ScratchFolder profile;
};

TEST_F(Form1SettingsTest, ItShowsWhatIsTrueNow) {
  Start();
  SettingsChoices shown;
  shell.while_settings_shown = [&](SettingsHost& host) {
    shown = host.CurrentSettings();
    EXPECT_THAT(host.SettingsLanguages(), ElementsAre(u"Hindi", u"Tamil"));
    EXPECT_THAT(host.SettingsLayoutsOf(u"Tamil"), ElementsAre(u"ITRANS", u"Phonetic"));
  };
  form->ManageProfiles1->Click();
  SettingsChoices expected;
  expected.hot_key = "Ctrl+Alt+Shift+K";
  expected.always_off = {u"game.exe", u"term.exe"};
  expected.language = u"Hindi";
  expected.layout = u"ITRANS";
  EXPECT_EQ(shown, expected);
  // The sign-in entry the setup program wrote, and a saved keymap that no longer exists (the
  // one in use is shown instead).
  platform.SetRegistry(RegistryRoot::CurrentUser, std::u16string(kRunKey),
                       std::u16string(kRunValue), u"\"C:\\KavoltWriter.exe\"");
  WriteFile(folder / "Settings.xml", SettingsFileBytes(u"Marathi", u"ITRANS"));
  form->ManageProfiles1->Click();
  EXPECT_TRUE(shown.start_at_sign_in);
  EXPECT_EQ(shown.language, u"Hindi");
}

TEST_F(Form1SettingsTest, ItsChoicesAreAppliedTogetherAndKeptAcrossARestart) {
  Start();
  ASSERT_EQ(platform.hot_keys.at(kToggleHotKeyId), (std::pair{0x4007u, unsigned{'K'}}));
  const auto refused = InSettings([](SettingsChoices& choices) {
    choices.hot_key = "ctrl + alt + J";
    choices.start_at_sign_in = true;
    choices.remember_per_application = false;
    choices.off_in_full_screen = true;
    choices.always_off = {u"term.exe"};
    choices.candidates = false;
    choices.learn_words = false;
    choices.language = u"Tamil";
    choices.layout = u"Phonetic";
  });
  EXPECT_EQ(refused, std::nullopt);
  EXPECT_EQ(platform.hot_keys.at(kToggleHotKeyId), (std::pair{0x4003u, unsigned{'J'}}));
  EXPECT_EQ(RunEntry(), u"\"" + (folder / "KavoltWriter.exe").u16string() + u"\"");
  EXPECT_FALSE(form->engine.LearnWords);
  EXPECT_FALSE(form->LearnWordsItem->Checked());
  EXPECT_FALSE(form->engine.OfferCandidates);
  // The keymap in use stays; the one chosen is the one the next start-up takes.
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Hindi");
  EXPECT_EQ(testing::ReadFile(folder / "Settings.xml"), SettingsFileBytes(u"Tamil", u"Phonetic"));
  SettingsChoices applied;
  shell.while_settings_shown = [&](SettingsHost& host) { applied = host.CurrentSettings(); };
  form->ManageProfiles1->Click();

  form.reset();
  EXPECT_TRUE(platform.hot_keys.empty());
  Start();
  EXPECT_EQ(platform.hot_keys.at(kToggleHotKeyId), (std::pair{0x4003u, unsigned{'J'}}));
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Tamil");
  EXPECT_EQ(form->chooser.CurrentLayout, u"Phonetic");
  SettingsChoices after_restart;
  shell.while_settings_shown = [&](SettingsHost& host) { after_restart = host.CurrentSettings(); };
  form->ManageProfiles1->Click();
  EXPECT_EQ(after_restart, applied);
  EXPECT_EQ(after_restart.hot_key, "Ctrl+Alt+J");
  EXPECT_EQ(after_restart.always_off, std::vector<std::u16string>{u"term.exe"});

  // Unticked, the sign-in entry goes; an empty field means no hot key.
  EXPECT_EQ(InSettings([](SettingsChoices& choices) {
              choices.start_at_sign_in = false;
              choices.hot_key = "";
            }),
            std::nullopt);
  EXPECT_EQ(RunEntry(), std::nullopt);
  EXPECT_TRUE(platform.hot_keys.empty());
  form.reset();
  Start();
  EXPECT_TRUE(platform.hot_keys.empty());
}

TEST_F(Form1SettingsTest, AChoiceThatCannotBeAppliedChangesNothingAndSaysWhy) {
  struct RefusedCase {
    const char* what;
    std::function<void(SettingsChoices&)> change;
    const char* refuse;  // the platform call that fails, or nullptr
    const char* reason;
  };
  const RefusedCase cases[] = {
      {"a key without a modifier", [](SettingsChoices& c) { c.hot_key = "K"; }, nullptr,
       "The hot key \"K\" cannot be used"},
      {"a modifier without a key", [](SettingsChoices& c) { c.hot_key = "Ctrl+Alt+"; }, nullptr,
       "such as Ctrl+Alt+Shift+K"},
      {"a key with no name", [](SettingsChoices& c) { c.hot_key = "Ctrl+Banana"; }, nullptr,
       "\"Ctrl+Banana\" cannot be used"},
      {"a keymap that is gone",
       [](SettingsChoices& c) {
         c.language = u"Marathi";
         c.layout = u"ITRANS";
       },
       nullptr, "no keymap for Marathi ITRANS"},
      {"a registry that refuses",
       [](SettingsChoices& c) {
         c.hot_key = "Ctrl+Alt+J";
         c.start_at_sign_in = true;
       },
       "RegSetString", "cannot be set to start at sign-in"},
  };
  Start();
  const std::string preferences = testing::ReadFile(profile / "Kavolt Writer/Preferences.xml");
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refuse) platform.FailNext(c.refuse);
    const std::optional<std::string> refused = InSettings([&](SettingsChoices& choices) {
      choices.learn_words = false;
      c.change(choices);
    });
    ASSERT_TRUE(refused.has_value());
    EXPECT_THAT(*refused, ::testing::HasSubstr(c.reason));
    EXPECT_EQ(platform.hot_keys.at(kToggleHotKeyId), (std::pair{0x4007u, unsigned{'K'}}));
    EXPECT_TRUE(form->engine.LearnWords);
    EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"), preferences);
    EXPECT_EQ(testing::ReadFile(folder / "Settings.xml"), SettingsFileBytes(u"Hindi", u"ITRANS"));
    EXPECT_EQ(RunEntry(), std::nullopt);
  }
}

// A casual layout types the digits its language writes (Hindi: 0 to 9) unless the user chose
// otherwise; a choice made in the window changes the layout in use at once, the light as it was.
TEST_F(Form1SettingsTest, TheDigitsChosenAreTypedAtOnce) {
  UseHindiCasual();
  WriteFile(profile / "Kavolt Writer/Preferences.xml",
            "<Preferences><Digits>Native</Digits>"
            "</Preferences>");
  Start();
  KeyDriver driver = KeysThroughTheHook();
  const auto digit_typed = [&] {
    driver.Type(" 2");
    return form->engine.composition().curtext;
  };
  EXPECT_EQ(digit_typed(), "0968");  // २
  EXPECT_EQ(InSettings([](SettingsChoices& choices) {
              EXPECT_EQ(choices.digits, Digits::Native);
              choices.digits.reset();
            }),
            std::nullopt);
  EXPECT_TRUE(form->engine.KeymapOn());
  EXPECT_EQ(digit_typed(), "0032");
  EXPECT_THAT(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"),
              ::testing::Not(::testing::HasSubstr("<Digits>")));
  form->engine.SetKeymapOn(false);
  InSettings([](SettingsChoices& choices) { choices.digits = Digits::Native; });
  EXPECT_FALSE(form->engine.KeymapOn());
  EXPECT_THAT(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"),
              ::testing::HasSubstr("<Digits>Native</Digits>"));
}

TEST_F(Form1SettingsTest, OneWindowAtATimeAndItsForgetButtonForgetsAtOnce) {
  Start();
  form->engine.UserWords().For("hi").Choose("bharat", "भरत");
  shell.while_settings_shown = [&](SettingsHost& host) {
    form->ManageProfiles1->Click();  // from the tray menu while it is open
    host.ForgetLearnedWordsNow();
  };
  form->ManageProfiles1->Click();
  form->WaitForBackgroundWork();
  EXPECT_EQ(shell.settings_shown, 1);
  EXPECT_EQ(shell.settings_brought_to_front, 1);
  EXPECT_EQ(form->engine.UserWords().size(), 0u);
  shell.while_settings_shown = nullptr;
  form->ManageProfiles1->Click();  // closed: it opens again
  EXPECT_EQ(shell.settings_shown, 2);
}

// Three windows of two programs: each program gets back its own state and layout when it
// comes to the front; a program on the off list, and a full-screen window when the user asks,
// type Latin letters with the light on, and the tray shows it at once.
class Form1ApplicationsTest : public Form1Test {
 protected:
  Form1ApplicationsTest() {
    platform.SetUserDataFolder(profile.path());
    for (const auto& [window, executable] :
         {std::pair{kChat, u"chat.exe"}, {kChat2, u"Chat.exe"}, {kCode, u"code.exe"}}) {
      platform.AddWindow(window, u"Edit", u"");
      platform.SetExecutable(window, executable);
    }
  }
  // The user brings window to the front, and types a letter there; the letter's output.
  std::string TypeIn(WindowHandle window, std::string_view keys = "k") {
    platform.SetForeground(window);
    form->ForegroundChanged(window);
    const std::size_t before = bus_output();
    KeyDriver driver(platform, [&](TObject& sender, TKeyStates states, TKeyNames names) {
      form->KeyHook->OnKey(sender, states, names);
    });
    driver.Type(keys);
    return platform.CallsNamed("SendInput").size() > before ? "typed" : "passed";
  }
  std::size_t bus_output() const { return platform.CallsNamed("SendInput").size(); }

  static constexpr WindowHandle kChat = 0x610, kChat2 = 0x611, kCode = 0x620;
  testing::ScratchFolder profile;
};

TEST_F(Form1ApplicationsTest, EachProgramGetsBackItsStateAndLayout) {
  Start();
  EXPECT_EQ(TypeIn(kChat), "typed");
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Hindi");
  // In the code editor the user switches off and chooses Tamil.
  EXPECT_EQ(TypeIn(kCode), "typed");
  form->Language1->operator[](1).Click();
  form->oggleScollLock1Click();
  EXPECT_EQ(TypeIn(kCode), "passed");
  // The chat program's other window: its program's state and layout come back.
  EXPECT_EQ(TypeIn(kChat2), "typed");
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Hindi");
  EXPECT_TRUE(form->oggleScollLock1->Checked());
  EXPECT_EQ(TypeIn(kCode), "passed");
  EXPECT_EQ(form->chooser.CurrentLanguage, u"Tamil");
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOff);
}

// An application that comes back to the front with its Casual layout finds the model read
// already: it is read again only once its file has changed.
// On the way to the tray menu the shell's window that holds the icon comes to the front (the
// taskbar; under Wine its own tray window, of explorer.exe): it is no application, and the
// layout chosen from the menu stays with the one typed in.
TEST_F(Form1ApplicationsTest, TheTraysWindowInFrontIsNoApplication) {
  for (const char16_t* tray : {u"Shell_TrayWnd", u"__winex11_standalone_tray"}) {
    SCOPED_TRACE(Utf16ToUtf8(tray));
    constexpr WindowHandle kTray = 0x700;
    platform.AddWindow(kTray, tray, u"");
    platform.SetExecutable(kTray, u"explorer.exe");
    form.reset();
    Start();
    EXPECT_EQ(TypeIn(kChat), "typed");
    EXPECT_EQ(TypeIn(kCode), "typed");
    platform.SetForeground(kTray);
    form->ForegroundChanged(kTray);
    form->TntTrayIcon1.OnPopup();
    form->Language1->operator[](1).Click();
    TypeIn(kCode);
    EXPECT_EQ(form->chooser.CurrentLanguage, u"Tamil");
    TypeIn(kChat);
    EXPECT_EQ(form->chooser.CurrentLanguage, u"Hindi");
    TypeIn(kCode);
    EXPECT_EQ(form->chooser.CurrentLanguage, u"Tamil");
  }
}

TEST_F(Form1ApplicationsTest, AModelIsReadOnceUntilItsFileChanges) {
  std::filesystem::copy_file(testing::TestData("shipped/hindi-casual.xml"),
                             folder / "Data/hindi-casual.xml");
  std::filesystem::copy_file(testing::TestData("shipped/hi.casual"), folder / "Data/hi.casual");
  Start();
  const auto model_reads = [&] {
    return std::count(platform.calls().begin(), platform.calls().end(),
                      "OpenFileToRead(hi.casual)");
  };
  EXPECT_EQ(TypeIn(kChat), "typed");
  LayoutItem(*form, u"Casual").Click();
  EXPECT_EQ(model_reads(), 1);
  EXPECT_EQ(TypeIn(kCode), "typed");
  LayoutItem(*form, u"ITRANS").Click();
  for (int i = 0; i < 3; ++i) {
    TypeIn(kChat, " ");
    EXPECT_EQ(form->chooser.CurrentLayout, u"Casual");
    TypeIn(kCode, " ");
  }
  EXPECT_EQ(model_reads(), 1);
  const auto written = std::filesystem::last_write_time(folder / "Data/hi.casual");
  std::filesystem::last_write_time(folder / "Data/hi.casual", written + std::chrono::seconds(5));
  TypeIn(kChat, " ");
  EXPECT_EQ(model_reads(), 2);
}

// Where the system sends no foreground event, the quarter-second look at the window in front
// notices the program that came there.
TEST_F(Form1ApplicationsTest, AProgramComingToTheFrontUntoldIsNoticedAtTheNextLook) {
  Start();
  EXPECT_THAT(Calls({"SetTimer"}), ::testing::Contains("SetTimer(0x1000,1,250)"));
  EXPECT_EQ(TypeIn(kChat), "typed");
  EXPECT_EQ(TypeIn(kCode), "typed");
  form->Language1->operator[](1).Click();
  for (const auto& [window, language] : {std::pair{kChat, u"Hindi"}, {kCode, u"Tamil"}}) {
    platform.SetForeground(window);
    platform.SendMessage(form->Handle, kWmTimer, kForegroundTimerId, 0);
    EXPECT_EQ(form->chooser.CurrentLanguage, language);
  }
}

TEST_F(Form1ApplicationsTest, TheOffListAndFullScreenKeepTypingLatin) {
  WriteFile(profile / "Kavolt Writer/Preferences.xml",
            "<Preferences><OffInFullScreen>Yes</OffInFullScreen></Preferences>");
  Start();
  EXPECT_EQ(TypeIn(kCode), "typed");
  // "Always off in code.exe", from the tray menu opened over the code editor.
  form->TrayMenuOpening();
  EXPECT_EQ(Ascii(form->AlwaysOffItem->Caption), "Always off in code.exe");
  EXPECT_TRUE(form->AlwaysOffItem->Visible);
  form->AlwaysOffItem->Click();
  form->WaitForBackgroundWork();
  EXPECT_THAT(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"),
              ::testing::HasSubstr("<Application>code.exe</Application>"));
  EXPECT_EQ(TypeIn(kChat), "typed");
  EXPECT_EQ(TypeIn(kCode, "kha"), "passed");
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOff);
  EXPECT_TRUE(form->engine.KeymapOn());  // the light is still on
  form->TrayMenuOpening();
  EXPECT_FALSE(form->AlwaysOffItem->Visible);  // on the list already
  EXPECT_EQ(TypeIn(kChat), "typed");
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOn);
  platform.SetFullScreen(kChat2, true);
  EXPECT_EQ(TypeIn(kChat2), "passed");
}

// A window class the user's preferences name erases the way they say.
TEST_F(Form1ApplicationsTest, TheUsersCompatibilityRowsDecideHowToErase) {
  WriteFile(folder / "Data/hindi.xml",
            KeymapXml("Hindi", "ITRANS",
                      "<E><Input>6B</Input><Output>0915</Output></E>"
                      "<E><Input>6B68</Input><Output>0916</Output></E>"));
  // By window class, every program's; by program, every window of it.
  struct CompatibilityCase {
    const char* row;
    WindowHandle window;
    bool left_delete;
  };
  const CompatibilityCase cases[] = {
      {"<Window Class=\"Edit\" Erase=\"ClusterBrowser\"/>", kChat, true},
      {"<Window Application=\"CODE.exe\" Erase=\"ClusterBrowser\"/>", kCode, true},
      {"<Window Application=\"code.exe\" Erase=\"ClusterBrowser\"/>", kChat, false},
  };
  for (const CompatibilityCase& c : cases) {
    SCOPED_TRACE(c.row);
    WriteFile(
        profile / "Kavolt Writer/Preferences.xml",
        std::string("<Preferences><Compatibility>") + c.row + "</Compatibility></Preferences>");
    form.reset();
    platform.ClearRecords();
    Start();
    EXPECT_EQ(TypeIn(c.window, "kh"), "typed");
    EXPECT_EQ(FormatKeystrokes(platform.sent()).find("{Left down}") != std::string::npos,
              c.left_delete)
        << FormatKeystrokes(platform.sent());
  }
}

TEST_F(Form1Test, LearnedWordsAreSavedInTheProfileAndComeBackAfterARestart) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  UseHindiCasual();
  const std::filesystem::path learned = profile / "Kavolt Writer/Learned words.txt";
  auto type = [&](std::string_view keys) {
    KeyDriver driver(platform, [&](TObject& sender, TKeyStates states, TKeyNames names) {
      form->KeyHook->OnKey(sender, states, names);
    });
    driver.Type(keys);
  };
  Start();
  type("bharat2 ");
  EXPECT_FALSE(std::filesystem::exists(learned));  // not inside the hook
  EXPECT_THAT(platform.CallsNamed("PostMessageW").back(), "PostMessageW(0x1000,32770,0x0,0x0)");
  platform.SendMessage(form->Handle, kSaveLearnedWords, 0, 0);
  form->WaitForBackgroundWork();
  EXPECT_THAT(testing::ReadFile(learned), ::testing::EndsWith("\nhi\tbharat\tभरत\n"));
  ASSERT_TRUE(platform.ThreadOfLast("MoveFileExW"));
  EXPECT_NE(*platform.ThreadOfLast("MoveFileExW"), std::this_thread::get_id());

  form.reset();
  Start();
  type("bharat");
  EXPECT_EQ(form->engine.Candidates().words.front(), "भरत");
  type(" ");

  form->LearnWordsItem->Click();
  EXPECT_FALSE(form->LearnWordsItem->Checked());
  type("ghar2 ");
  EXPECT_EQ(form->engine.UserWords().size(), 1u);
  form->ForgetLearnedWordsItem->Click();
  form->WaitForBackgroundWork();
  EXPECT_EQ(testing::ReadFile(learned), LearnedWordsText({}));
  EXPECT_THAT(platform.message_boxes, IsEmpty());
}

class RecordingCandidateDisplay : public CandidateDisplay {
 public:
  void ShowCandidates(const CandidateList& list) override { shown.push_back(list); }
  std::vector<CandidateList> shown;
};

// The candidate window hears of each change of the open word's list, and of nothing else; a
// click elsewhere closes it, a click on it takes that candidate.
TEST_F(Form1Test, TheCandidateWindowFollowsTheOpenWord) {
  UseHindiCasual();
  Start();
  RecordingCandidateDisplay display;
  form->SetCandidateWindow(&display);
  form->CandidateWindowHandle = 0x900;
  KeyDriver driver = KeysThroughTheHook();
  driver.Type("ghar");
  ASSERT_EQ(display.shown.size(), 4u);  // a list at each letter, none at the releases
  EXPECT_EQ(display.shown.back().typed, "ghar");
  EXPECT_EQ(display.shown.back().words.size(), 5u);
  driver.Type(" ");
  EXPECT_EQ(display.shown.back(), CandidateList{});
  driver.Type(" 5");  // no word open: nothing to show
  EXPECT_EQ(display.shown.size(), 5u);

  TObject sender;
  driver.Type("kya");
  TMouseStates click;
  click.ButtonInfo = 0x0201;  // the left button down
  click.Window = 0x900;       // on the candidate window
  form->MouseHook->OnMouse(sender, click);
  EXPECT_EQ(form->engine.CasualWord(), "kya");
  form->TakeCandidate(1);
  EXPECT_EQ(display.shown.back(), CandidateList{});
  EXPECT_EQ(form->engine.UserWords().size(), 1u);
  driver.Type("kya");
  click.Window = 0x100;  // elsewhere
  form->MouseHook->OnMouse(sender, click);
  EXPECT_EQ(form->engine.CasualWord(), "");
  EXPECT_EQ(display.shown.back(), CandidateList{});
  form->SetCandidateWindow(nullptr);
}

// Another window comes to the front with no key (a reminder): the candidate window closes at
// the program's next look, and a click on it before that look erases nothing in the window now
// in front.
TEST_F(Form1Test, TheCandidateWindowClosesWhenAnotherWindowComesToTheFront) {
  UseHindiCasual();
  constexpr WindowHandle kEditor = 0x500, kReminder = 0x510;
  platform.AddWindow(kEditor, u"Edit", u"Notes");
  platform.AddWindow(kReminder, u"#32770", u"Reminder");
  platform.SetForeground(kEditor);
  Start();
  RecordingCandidateDisplay display;
  form->SetCandidateWindow(&display);
  KeyDriver driver = KeysThroughTheHook();
  driver.Type("namaste");
  ASSERT_EQ(display.shown.back().typed, "namaste");
  platform.SetForeground(kReminder);
  platform.SendMessage(form->Handle, kWmTimer, kForegroundTimerId, 0);
  EXPECT_EQ(display.shown.back(), CandidateList{});
  EXPECT_EQ(form->engine.CasualWord(), "");

  platform.SetForeground(kEditor);
  platform.SendMessage(form->Handle, kWmTimer, kForegroundTimerId, 0);
  driver.Type("kya");
  ASSERT_EQ(display.shown.back().typed, "kya");
  platform.SetForeground(kReminder);  // before the program's next look
  const std::size_t sent = platform.CallsNamed("SendInput").size();
  form->TakeCandidate(1);
  EXPECT_EQ(platform.CallsNamed("SendInput").size(), sent);  // no Backspace into the reminder
  EXPECT_EQ(display.shown.back(), CandidateList{});
  EXPECT_EQ(form->engine.UserWords().size(), 0u);
  form->SetCandidateWindow(nullptr);
}

// In a password field of a Casual layout no candidate shows the letters typed and none is
// learned; a watch of the focus would tell of browsers' boxes with kPasswordFocus.
TEST_F(Form1Test, APasswordFieldShowsAndLearnsNothing) {
  RecordingCandidateDisplay display;
  StartCasualInBrowser(u"Sign in", display);
  KeyDriver driver = KeysThroughTheHook();
  platform.SendMessage(form->Handle, kPasswordFocus, kFocusOnPassword,
                       static_cast<std::intptr_t>(kBrowser));
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOff);
  const std::size_t sent = platform.CallsNamed("SendInput").size();
  driver.Type("namaste");
  form->TakeCandidate(1);
  EXPECT_EQ(platform.CallsNamed("SendInput").size(), sent);
  for (const CandidateList& shown : display.shown)
    EXPECT_EQ(shown, CandidateList{});
  EXPECT_EQ(form->engine.UserWords().size(), 0u);
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOff);
  platform.SendMessage(form->Handle, kPasswordFocus, 0, static_cast<std::intptr_t>(kBrowser));
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOn);
  driver.Type(" kya");
  EXPECT_EQ(display.shown.back().typed, "kya");
  form->SetCandidateWindow(nullptr);
}

// The watch's report that the field the focus came to holds no text: the word typed first
// there starts a sentence.
TEST_F(Form1Test, AFieldReportedEmptyStartsASentence) {
  RecordingCandidateDisplay display;
  StartCasualInBrowser(u"New message", display);
  KeyDriver driver = KeysThroughTheHook();
  driver.Type("isme");
  EXPECT_EQ(display.shown.back().words.front(), "इसमे");
  driver.Type("{Esc}{Left}");
  platform.SendMessage(form->Handle, kPasswordFocus, kFocusOnEmptyField,
                       static_cast<std::intptr_t>(kBrowser));
  EXPECT_EQ(form->TntTrayIcon1.Picture(), TrayPicture::KeymapOn);
  driver.Type("isme");
  EXPECT_EQ(display.shown.back().words.front(), "इसमें");
  form->SetCandidateWindow(nullptr);
}

// Inside the key and mouse callbacks Windows gives a hook about 300 ms before it drops it: no
// file, registry, shell or network call is made there, whatever the user does (a Casual word
// taken and learned, Scroll Lock, the hot key, clicks, a window switch, a password field);
// saving and showing happen once the callback has returned.
TEST_F(Form1Test, NothingSlowHappensInsideTheHookCallbacks) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  UseHindiCasual();
  constexpr WindowHandle kEditor = 0x500, kOther = 0x510;
  platform.AddWindow(kEditor, u"Edit", u"Notes");
  platform.AddWindow(kOther, u"Edit", u"Mail");
  platform.SetExecutable(kEditor, u"notes.exe");
  platform.SetExecutable(kOther, u"mail.exe");
  Start();
  platform.SetForeground(kEditor);
  const auto key_handler = form->KeyHook->OnKey;
  const auto mouse_handler = form->MouseHook->OnMouse;
  KeyDriver driver(
      platform,
      [&](TObject& sender, TKeyStates states, TKeyNames names) {
        platform.EnterCallback("key");
        key_handler(sender, states, names);
        platform.LeaveCallback();
      },
      [&](TObject& sender, TMouseStates states) {
        platform.EnterCallback("mouse");
        mouse_handler(sender, states);
        platform.LeaveCallback();
      });
  platform.ClearRecords();
  driver.Type("namaste bharat2 {ScrollLock}kya{ScrollLock} ghar{Click}{Wheel}{Esc}");
  platform.SetForeground(kOther);
  platform.SendMessage(form->Handle, kWmTimer, kForegroundTimerId, 0);
  driver.Type("ram{BKSP}m ");
  platform.SetPasswordEdit(kOther, true);
  driver.Type("secret{Enter}");
  platform.SendMessage(form->Handle, kWmHotKey, kToggleHotKeyId, 0);
  driver.Type("{Ctrl+Alt+Shift+k}aur");
  form->WaitForBackgroundWork();
  EXPECT_EQ(form->engine.UserWords().size(), 1u);  // learned, and saved afterwards
  ASSERT_FALSE(platform.CallsInCallbacks().empty());
  const std::vector<std::string> slow = {
      "FindFiles",        "FileExists",   "GetFileStamp",    "ReadWholeFile",
      "OpenFileToRead",   "CreateFileW",  "WriteFile",       "FlushFileBuffers",
      "CloseHandle",      "MoveFileExW",  "DeleteFileW",     "CreateDirectoryW",
      "RegQueryValueExW", "RegSetString", "RegDeleteValueW", "ShellExecuteW",
      "MessageBoxW",      "LoadLibraryW", "GetVersionExW",   "GetUserDataFolder"};
  for (const std::string& call : platform.CallsInCallbacks()) {
    const std::string name = call.substr(call.find(": ") + 2, call.find('(') - call.find(": ") - 2);
    EXPECT_EQ(std::count(slow.begin(), slow.end(), name), 0) << call;
  }
}

// A profile on a network drive not reachable at sign-in, or a file access is denied to: the
// user is told once, the program runs with the defaults, and nothing it saves later (a learned
// word forgotten, a preference changed) is written over what the files hold.
TEST_F(Form1Test, AUsersFileThatCannotBeReadIsNeverWrittenOver) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  const std::string preferences = "<Preferences><LearnWords>No</LearnWords></Preferences>";
  const std::string words = "bharat\tभरत\nghar\tघर\n";
  WriteFile(profile / "Kavolt Writer/Preferences.xml", preferences);
  WriteFile(profile / "Kavolt Writer/Learned words.txt", words);
  platform.RefuseToRead("Preferences.xml");
  platform.RefuseToRead("Learned words.txt");
  Start();
  ASSERT_EQ(platform.message_boxes.size(), 2u);
  for (const std::string& message : platform.message_boxes) {
    EXPECT_THAT(message, ::testing::HasSubstr("Access is denied."));
    EXPECT_THAT(message, ::testing::HasSubstr("Nothing is written over the file"));
  }
  EXPECT_TRUE(form->engine.LearnWords);  // the default, for now
  form->ToggleLearnWords();
  form->ForgetLearnedWords();
  form->WaitForBackgroundWork();
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"), preferences);
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"), words);
  EXPECT_FALSE(std::filesystem::exists(profile / "Kavolt Writer/Preferences.xml.bad"));
  EXPECT_FALSE(std::filesystem::exists(profile / "Kavolt Writer/Learned words.txt.bad"));
  EXPECT_EQ(platform.message_boxes.size(), 2u);
}

// A file that could not be read is read again at the next change, once it can be: what it
// holds comes back joined with the changes made meanwhile, the later choice of a word winning.
TEST_F(Form1Test, AHeldFileIsJoinedWithTheChangesMadeMeanwhileOnceItCanBeRead) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  Preferences theirs;
  theirs.off_in_full_screen = true;
  theirs.always_off = {u"game.exe"};
  casual::UserDictionaries words;
  words.For("hi").Choose("bharat", "भारत");
  words.For("hi").Choose("ghar", "घर");
  WriteFile(profile / "Kavolt Writer/Preferences.xml", PreferencesFileBytes(theirs));
  WriteFile(profile / "Kavolt Writer/Learned words.txt", LearnedWordsText(words));
  platform.RefuseToRead("Preferences.xml");
  platform.RefuseToRead("Learned words.txt");
  Start();
  ASSERT_EQ(platform.message_boxes.size(), 2u);
  const auto told_read = [this] {
    return std::ranges::count_if(platform.CallsNamed("PostMessageW"), [](const std::string& call) {
      return call.find("," + std::to_string(kHeldFileRead) + ",") != std::string::npos;
    });
  };
  form->ToggleLearnWords();  // the drive does not answer yet
  form->engine.UserWords().For("hi").Choose("ghar", "घर्");
  platform.SendMessage(form->Handle, kSaveLearnedWords, 0, 0);
  form->WaitForBackgroundWork();
  EXPECT_EQ(told_read(), 0);
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"),
            PreferencesFileBytes(theirs));

  platform.AllowToRead("Preferences.xml");
  platform.AllowToRead("Learned words.txt");
  form->engine.UserWords().For("hi").Choose("kal", "कल");
  platform.SendMessage(form->Handle, kSaveLearnedWords, 0, 0);
  form->ToggleLearnWords();
  form->ToggleLearnWords();  // changed back and forth: still changed from the defaults
  form->WaitForBackgroundWork();
  EXPECT_GE(told_read(), 1);
  platform.SendMessage(form->Handle, kHeldFileRead, 0, 0);
  form->WaitForBackgroundWork();

  Preferences joined = theirs;
  joined.learn_words = false;
  EXPECT_EQ(ReadPreferencesFile(platform, profile / "Kavolt Writer/Preferences.xml"), joined);
  EXPECT_FALSE(form->engine.LearnWords);
  casual::UserDictionaries expected = words;
  expected.For("hi").Choose("ghar", "घर्");
  expected.For("hi").Choose("kal", "कल");
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"),
            LearnedWordsText(expected));
  EXPECT_EQ(form->engine.UserWords().For("hi").ChoicesFor("bharat"),
            std::vector<std::string>{"भारत"});
  EXPECT_EQ(platform.message_boxes.size(), 2u);
}

// At quit a held file gets its last chance: read and joined if it can be read by then. Words
// forgotten while it was held are forgotten from the file too.
TEST_F(Form1Test, AHeldFileIsJoinedAtQuitAndForgettingReachesIt) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  casual::UserDictionaries words;
  words.For("hi").Choose("bharat", "भारत");
  WriteFile(profile / "Kavolt Writer/Learned words.txt", LearnedWordsText(words));
  platform.RefuseToRead("Learned words.txt");
  Start();
  form->ForgetLearnedWords();
  form->engine.UserWords().For("hi").Choose("kal", "कल");
  form->WaitForBackgroundWork();
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"),
            LearnedWordsText(words));
  platform.AllowToRead("Learned words.txt");
  form->FormDestroy();
  casual::UserDictionaries expected;
  expected.For("hi").Choose("kal", "कल");
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"),
            LearnedWordsText(expected));
}

// A damaged preferences file that cannot be set aside is not replaced either, until it can be
// set aside at a later change.
TEST_F(Form1Test, ADamagedFileThatCannotBeSetAsideIsNotReplaced) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  const std::string damaged = "<Preferences><HotKey>K</HotKey><LearnWords>No</LearnWords>";
  WriteFile(profile / "Kavolt Writer/Preferences.xml", damaged);
  platform.FailNext("MoveFileExW");
  Start();
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("Nothing is written over the file"));
  form->WaitForBackgroundWork();
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml"), damaged);

  form->ToggleLearnWords();
  form->WaitForBackgroundWork();
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Preferences.xml.bad"), damaged);
  platform.SendMessage(form->Handle, kHeldFileRead, 0, 0);
  form->WaitForBackgroundWork();
  Preferences changed;
  changed.learn_words = false;
  EXPECT_EQ(ReadPreferencesFile(platform, profile / "Kavolt Writer/Preferences.xml"), changed);
}

// A word chosen in Hindi is offered in Hindi only: Tamil's candidates for the same letters are
// Tamil's, and the file keeps each choice with its language.
TEST_F(Form1Test, LearnedWordsBelongToTheirLanguage) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  for (const char* file : {"hindi-casual.xml", "hi.casual", "tamil-casual.xml", "ta.casual"})
    std::filesystem::copy_file(testing::TestData(std::string("shipped/") + file),
                               folder / "Data" / file);
  WriteFile(folder / "Settings.xml", SettingsFileBytes(u"Hindi", u"Casual"));
  constexpr WindowHandle kEditor = 0x500;
  platform.AddWindow(kEditor, u"Edit", u"Notes");
  Start();
  platform.SetForeground(kEditor);
  RecordingCandidateDisplay display;
  form->SetCandidateWindow(&display);
  KeyDriver driver = KeysThroughTheHook();
  driver.Type("ram");
  const std::vector<std::string> hindi = display.shown.back().words;
  ASSERT_GE(hindi.size(), 2u);
  driver.Type("2 ");  // the second Hindi candidate, learned
  platform.SendMessage(form->Handle, kSaveLearnedWords, 0, 0);
  form->WaitForBackgroundWork();
  EXPECT_THAT(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"),
              ::testing::EndsWith("\nhi\tram\t" + hindi[1] + "\n"));
  form->chooser.Choose(u"tamil-casual.xml");
  driver.Type("ram");
  ASSERT_FALSE(display.shown.back().words.empty());
  EXPECT_NE(display.shown.back().words[0], hindi[1]);
  for (const std::string& word : display.shown.back().words)
    EXPECT_EQ(std::count(hindi.begin(), hindi.end(), word), 0) << word;
  driver.Type(" ");
  form->chooser.Choose(u"hindi-casual.xml");
  driver.Type("ram");
  EXPECT_EQ(display.shown.back().words[0], hindi[1]);
  form->SetCandidateWindow(nullptr);
}

TEST_F(Form1Test, ADamagedLearnedWordsFileIsSetAsideAndToldOnce) {
  testing::ScratchFolder profile;
  platform.SetUserDataFolder(profile.path());
  WriteFile(profile / "Kavolt Writer/Learned words.txt", "hi\tbharat\tभरत\nnot a line\n");
  Start();
  EXPECT_EQ(form->engine.UserWords().size(), 1u);
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("line 2"));
  EXPECT_TRUE(std::filesystem::exists(profile / "Kavolt Writer/Learned words.txt.bad"));
  form->WaitForBackgroundWork();
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"),
            LearnedWordsText(form->engine.UserWords()));
  EXPECT_THAT(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt"),
              ::testing::EndsWith("\nhi\tbharat\tभरत\n"));
  form.reset();
  platform.message_boxes.clear();
  Start();
  EXPECT_EQ(form->engine.UserWords().size(), 1u);
  EXPECT_THAT(platform.message_boxes, IsEmpty());
}

TEST_F(Form1Test, HookErrorsAreShownFromOurOwnWindowAfterwards) {
  Start();
  form->ReportError("key handler failed");
  EXPECT_THAT(platform.message_boxes, IsEmpty());  // not inside the hook callback
  EXPECT_THAT(platform.CallsNamed("PostMessageW").back(), "PostMessageW(0x1000,32769,0x0,0x0)");
  platform.SendMessage(form->Handle, kShowErrorMessage, 0, 0);
  EXPECT_THAT(platform.message_boxes, ElementsAre("Kavolt Writer: key handler failed."));
}

TEST_F(Form1Test, TheKeyboardWindowShowsHidesAndTakesEachKeymapsPicture) {
  WriteFile(folder / "Display/picture.jpg", "jpeg");
  platform.SetScreen(1366, 768);
  form5.TntFormCreate();
  EXPECT_EQ(form5.Left, 360);  // 359.5 to even
  EXPECT_EQ(form5.Top, 8);
  keyboard_window.picture_size = {647, 180};
  Start();
  EXPECT_EQ(form5.Left, 359);  // truncated
  EXPECT_EQ(form5.Top, 20);
  EXPECT_THAT(keyboard_window.loaded, ElementsAre("picture.jpg"));
  form->OnScreenKeyboard1->Click();
  EXPECT_TRUE(keyboard_window.visible);
  EXPECT_EQ(keyboard_window.made_topmost, 1);
  form->OnScreenKeyboard1->Click();
  EXPECT_FALSE(keyboard_window.visible);
  EXPECT_FALSE(form->OnScreenKeyboard1->Checked());
}

// The picture appears on the monitor of the window being typed in, not always on the first.
TEST_F(Form1Test, TheKeyboardPictureAppearsOnTheMonitorOfTheWindowTypedIn) {
  Start();  // no picture: the window keeps its size, 647 by 180
  platform.AddWindow(0x300, u"Edit", u"");
  platform.SetMonitorOf(0x300, ScreenArea{1920, 0, 3200, 1024});
  form->engine.SetTargetWindow(0x300);
  form->OnScreenKeyboard1->Click();
  EXPECT_EQ(keyboard_window.bounds, (std::vector<int>{1920 + (1280 - 647) / 2, 20, 647, 180}));
}

// A second start finds the first running in the session: it tells the first, which shows its
// keyboard picture, and ends without hooks of its own.
TEST_F(Form1Test, ASecondStartShowsTheFirstCopyAndEnds) {
  Start();
  testing::FakePlatform second;
  second.ExistingMutex(std::u16string(kSingleInstanceMutex));
  EXPECT_FALSE(FirstCopyInSession(second));
  const unsigned message = second.RegisterWindowMessageW(kStartedAgainMessage);
  EXPECT_THAT(second.CallsNamed("PostMessageW"),
              ElementsAre("PostMessageW(0xFFFF," + std::to_string(message) + ",0x0,0x0)"));
  // The broadcast reaches the first copy's main form.
  platform.SendMessage(form->Handle, platform.RegisterWindowMessageW(kStartedAgainMessage), 0, 0);
  EXPECT_TRUE(form5.Visible);
  EXPECT_TRUE(form->OnScreenKeyboard1->Checked());
  platform.SendMessage(form->Handle, platform.RegisterWindowMessageW(kStartedAgainMessage), 0, 0);
  EXPECT_TRUE(form5.Visible);  // shown, not toggled
}

}  // namespace
}  // namespace kavolt
