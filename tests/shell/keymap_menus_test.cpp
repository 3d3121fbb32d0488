/*
 * Clicks items in the Language and Layout submenus, or starts up from a saved choice, and checks
 * that the menu marks, the chooser and the engine then agree on one keymap. A choice travels from
 * the menu item through the menus and the chooser to the engine, while fakes record the calls to
 * the host and the platform. The submenus have to be filled before an item can be clicked or the
 * settings read. A load that fails must leave the earlier keymap, marks and names in place and put
 * up a message box.
 */
#include "shell/keymap_menus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_hosts.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::Ascii;
using ::testing::ElementsAre;
using testing::KeymapXml;
using testing::WriteFile;

constexpr WindowHandle kEditor = 0x100;

// The three keymaps differ in entry count, so engine.TableCount() tells which one is loaded: 3 for
// a.xml, 1 for b.xml, 2 for c.xml. The layout name alone would not do, as a.xml and b.xml both
// call theirs X.
class KeymapMenusTest : public ::testing::Test {
 protected:
  // This body runs after the members below are built, so the chooser and the menus are constructed
  // while the Data folder has no keymaps yet. The files are picked up later, in Start(), which is
  // why a test that replaces one writes it before calling Start().
  KeymapMenusTest() {
    WriteFile(folder / "Data/a.xml", KeymapXml("P", "X", Entries(3), "0439"));
    WriteFile(folder / "Data/b.xml", KeymapXml("Q", "X", Entries(1), "0449"));
    WriteFile(folder / "Data/c.xml", KeymapXml("P", "Y", Entries(2), "044E"));
    engine.SetTargetWindow(kEditor);
  }

  // n entries: k, kk, kkk, ... mapping to as many KA letters.
  static std::string Entries(int n) {
    std::string xml;
    for (int i = 1; i <= n; ++i) {
      std::string input, output;
      for (int j = 0; j < i; ++j) {
        // Input takes two hexadecimal digits for each k and Output four for each UTF-16 unit. For
        // i = 2 the entry maps 6B6B to 09150915.
        input += "6B";
        output += "0915";
      }
      xml += "<E><Input>" + input + "</Input><Output>" + output + "</Output></E>";
    }
    return xml;
  }

  void Start() {
    menus.filluplanguage();
    // Drops the calls made while the menus were filled, so that a test compares those of its own
    // clicks.
    platform.ClearRecords();
  }
  std::vector<std::string> Layouts() const {
    std::vector<std::string> items;
    for (int i = 0; i < Layout1.Count(); ++i) {
      items.push_back(Ascii(Layout1[i].Caption) + "@" + Ascii(Layout1[i].Hint) +
                      (Layout1[i].Checked() ? "*" : ""));
    }
    return items;
  }
  std::string CheckedLanguage() const {
    // CheckedItem() gives null when no language is marked, which the tests see as an empty string.
    TMenuItem* item = Language1.CheckedItem();
    return item ? Ascii(item->Caption) : "";
  }

  // Members are built from top to bottom and destroyed in reverse. The chooser needs the folder's
  // path, the engine and the catalogue, and the menus hold on to the chooser, both submenus and
  // the host, so these must stay declared first.
  testing::ScratchFolder folder;
  testing::FakePlatform platform;
  Transliterator engine{platform};
  KeymapCatalogue catalogue;
  TMenuItem Language1{u"Language"};
  TMenuItem Layout1{u"Layout"};
  testing::FakeClimateHost host;
  KeymapChooser chooser{platform, engine, catalogue, {folder / "Data", folder / "Settings.xml"}};
  KeymapMenus menus{platform, engine, chooser, Language1, Layout1, host};
};

TEST_F(KeymapMenusTest, ChoosingALanguageListsItsLayoutsAndMakesTheFirstActive) {
  Start();
  Language1[0].Click();  // P
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@a.xml*", "Y@c.xml"}));
  EXPECT_EQ(Ascii(chooser.CurrentLanguage), "P");
  EXPECT_EQ(Ascii(chooser.CurrentLayout), "X");
  EXPECT_EQ(CheckedLanguage(), "P");
  EXPECT_EQ(engine.TableCount(), 3);
  Language1[1].Click();  // Q
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@b.xml*"}));
  EXPECT_EQ(CheckedLanguage(), "Q");
  EXPECT_EQ(Ascii(chooser.CurrentLanguage), "Q");
  EXPECT_EQ(engine.TableCount(), 1);
  // The keymap's four-digit locale is passed on doubled: 0439 in a.xml becomes 04390439. The
  // language switch comes before the picture for each choice.
  EXPECT_THAT(host.calls, ElementsAre("SwitchInputLanguage(04390439)", "keyitup()",
                                      "SwitchInputLanguage(04490449)", "keyitup()"));
}

TEST_F(KeymapMenusTest, ChoosingALayoutMakesItsKeymapActive) {
  Start();
  Language1[0].Click();
  // Leaves the engine in the middle of a word and switched off, so that the checks below prove
  // that choosing a layout drops the composition and turns the keymap on again.
  engine.check_continuity(u"k");  // a composition in progress
  engine.SetKeymapOn(false);
  platform.ClearRecords();
  host.calls.clear();
  Layout1[1].Click();  // Y, c.xml
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@a.xml", "Y@c.xml*"}));
  EXPECT_EQ(Ascii(chooser.CurrentLayout), "Y");
  EXPECT_EQ(engine.TableCount(), 2);
  // The longest input in c.xml is kk, hence 2; a.xml, in use until the click, has kkk.
  EXPECT_EQ(engine.MaxKeyLength(), 2);
  EXPECT_EQ(engine.composition().cfstr, u"");
  EXPECT_TRUE(engine.KeymapOn());
  EXPECT_EQ(Ascii(chooser.KeymapDisplay), "picture.jpg");
  // The focus goes back to the target window that the fixture gave the engine.
  EXPECT_THAT(platform.CallsNamed("SetForegroundWindow"),
              ElementsAre("SetForegroundWindow(0x100)"));
  EXPECT_THAT(host.calls, ElementsAre("SwitchInputLanguage(044E044E)", "keyitup()"));
  // Choosing the language in use again keeps its keymap and its check marks.
  Language1[0].Click();
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@a.xml", "Y@c.xml*"}));
  EXPECT_EQ(engine.TableCount(), 2);
}

TEST_F(KeymapMenusTest, AFailedLoadKeepsThePreviousKeymapAndSaysWhy) {
  WriteFile(folder / "Data/c.xml",
            KeymapXml("P", "Y", "<E><Input>6B</Input><Output>915</Output></E>"));
  Start();
  Language1[0].Click();  // X, a.xml: 3 entries
  // A copy of the row, kept to compare after the failed click: an equal entry count alone would
  // not show that the contents are the same.
  const std::string before = engine.KeymapTable().OutputRow(1);
  host.calls.clear();
  Layout1[1].Click();  // Y, broken
  EXPECT_EQ(engine.TableCount(), 3);
  EXPECT_EQ(engine.KeymapTable().OutputRow(1), before);
  EXPECT_EQ(Ascii(chooser.CurrentLayout), "X");
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@a.xml*", "Y@c.xml"}));
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_EQ(platform.message_boxes[0],
            "Kavolt Writer: The keymap could not be loaded, so the one in use stays active.\n\n"
            "c.xml: entry 1 (line 4) <Output> \"915\" has 3 characters; it must be groups of 4 "
            "hexadecimal digits, one group per UTF-16 code unit");
  // The keymap is refused before the input language or the picture is touched, so there is nothing
  // to undo.
  EXPECT_TRUE(host.calls.empty());
}

// The keymap is read through the platform: a read the system refuses is told as such.
TEST_F(KeymapMenusTest, AKeymapTheSystemWillNotReadSaysWhy) {
  Start();
  Language1[0].Click();
  // Armed after a.xml has loaded, so the refusal falls on the read of c.xml, whose contents are
  // valid here.
  platform.FailNext("ReadWholeFile");
  Layout1[1].Click();
  EXPECT_EQ(Ascii(chooser.CurrentLayout), "X");
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_EQ(platform.message_boxes[0],
            "Kavolt Writer: The keymap could not be loaded, so the one in use stays active.\n\n"
            "c.xml: cannot be opened (ReadWholeFile refused by the test)");
}

// What the menus show, CurrentLanguage and CurrentLayout (what Save writes) are the keymap in use
// after every click, whether it loaded or not.
TEST_F(KeymapMenusTest, TheMenusAndTheSavedChoiceAreAlwaysTheKeymapInUse) {
  // A comment stands where an entry is expected, so the file is listed in the menu but fails when
  // it is chosen.
  WriteFile(folder / "Data/b.xml", KeymapXml("Q", "X", "<!-- broken -->"));
  Start();
  Language1[0].Click();  // P: X, a.xml
  Language1[1].Click();  // Q: its only layout fails
  EXPECT_EQ(CheckedLanguage(), "P");
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@a.xml*", "Y@c.xml"}));
  EXPECT_EQ(engine.TableCount(), 3);
  // The first call returns the job of saving and the second runs it. The file must name P and X,
  // the keymap in use, and not the Q that was clicked last.
  chooser.SettingsWriter()();
  EXPECT_THAT(testing::ReadFile(folder / "Settings.xml"),
              ::testing::HasSubstr("<Lang>P</Lang>\r\n  <Layout>X</Layout>"));
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0], ::testing::HasSubstr("so the one in use stays active"));
}

TEST_F(KeymapMenusTest, WithNoKeymapInUseAFailedLoadSaysTypingIsNotTransliterated) {
  WriteFile(folder / "Data/b.xml", KeymapXml("Q", "X", "<!-- broken -->"));
  Start();
  // Nothing was chosen before this click, so there is no keymap to fall back on, and both the
  // language mark and the layout list stay empty.
  Language1[1].Click();
  EXPECT_EQ(engine.TableCount(), 0);
  EXPECT_EQ(CheckedLanguage(), "");
  EXPECT_EQ(Layout1.Count(), 0);
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_THAT(platform.message_boxes[0],
              ::testing::HasSubstr("so no keymap is in use, and typing is not transliterated."));
}

// While the failure's message box is up, the tray menu still works: the user chooses a language,
// which rebuilds the layout submenu and frees the item that was clicked.
TEST_F(KeymapMenusTest, ChoosingALanguageWhileAFailureIsShownFreesNothingInUse) {
  WriteFile(folder / "Data/c.xml", KeymapXml("P", "Y", "<!-- broken -->"));
  Start();
  Language1[0].Click();
  platform.while_message_box = [this] {
    platform.while_message_box = nullptr;
    Language1[1].Click();  // Q
  };
  Layout1[1].Click();  // Y, broken: the box comes up
  // The choice made while the box was up wins. When the failed click resumes, it must not bring
  // back P's mark or its layouts.
  EXPECT_EQ(CheckedLanguage(), "Q");
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@b.xml*"}));
  EXPECT_EQ(Ascii(chooser.CurrentLanguage), "Q");
  EXPECT_EQ(engine.TableCount(), 1);
}

// An error raised while a keymap is made active (a locale that is not hexadecimal, a picture that
// cannot be shown) goes to the standard error box; the keymap is in use and both steps ran.
TEST_F(KeymapMenusTest, ErrorsOfAMenuCommandAreShownAndTheKeymapIsInUse) {
  Start();
  host.fail_switch = "'hi-INhi-IN' is not a valid integer value";
  host.fail_picture = "Unknown picture file extension (.png)";
  Language1[1].Click();  // Q
  // Both steps fail on this click, yet one error is shown, that of the first step; keyitup() in
  // the calls below proves that the second still ran.
  EXPECT_THAT(host.errors, ElementsAre("'hi-INhi-IN' is not a valid integer value"));
  EXPECT_THAT(host.calls, ElementsAre("SwitchInputLanguage(04490449)", "keyitup()"));
  EXPECT_EQ(engine.TableCount(), 1);
  EXPECT_EQ(CheckedLanguage(), "Q");
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"X@b.xml*"}));
  host.fail_switch.clear();
  Language1[0].Click();
  Layout1[1].Click();
  // With the switch working again, the two later clicks each add a picture error, which makes
  // three in all.
  EXPECT_THAT(host.errors, ElementsAre("'hi-INhi-IN' is not a valid integer value",
                                       "Unknown picture file extension (.png)",
                                       "Unknown picture file extension (.png)"));
  EXPECT_EQ(Ascii(chooser.CurrentLayout), "Y");
}

TEST_F(KeymapMenusTest, AnAmpersandInALanguageWorksEndToEnd) {
  WriteFile(folder / "Data/e.xml", KeymapXml("Hindi &amp; Urdu", "R&amp;D", Entries(5)));
  Start();
  // e.xml is the last file by name, but its language comes at index 0, ahead of P and Q.
  Language1[0].Click();
  EXPECT_EQ(Layouts(), (std::vector<std::string>{"R&D@e.xml*"}));
  EXPECT_EQ(engine.TableCount(), 5);
  chooser.SettingsWriter()();
  KeymapCatalogue catalogue2;
  TMenuItem language2, layout2;
  KeymapChooser restarted{platform, engine, catalogue2, {folder / "Data", folder / "Settings.xml"}};
  KeymapMenus restarted_menus{platform, engine, restarted, language2, layout2, host};
  // The second chooser shares this engine, which still holds the five entries. Emptying the table
  // first makes the count at the end proof that readsettings() loaded the file again.
  engine.MakeActive(KeymapTable());
  restarted_menus.filluplanguage();
  restarted_menus.readsettings();
  EXPECT_EQ(Ascii(restarted.CurrentLanguage), "Hindi & Urdu");
  EXPECT_EQ(Ascii(restarted.CurrentLayout), "R&D");
  EXPECT_EQ(Ascii(language2.CheckedItem()->Caption), "Hindi & Urdu");
  EXPECT_EQ(engine.TableCount(), 5);
}

TEST_F(KeymapMenusTest, ClicksFromAnythingButAMenuItemAreIgnored) {
  Start();
  // The click handlers accept any TObject, so they have to tell a menu item from another sender
  // before using it as one.
  TObject stranger;
  menus.lmenuItemClick(stranger);
  menus.kmenuItemClick(stranger);
  EXPECT_EQ(chooser.CurrentLanguage, u"");
  EXPECT_EQ(Layout1.Count(), 0);
}

// One start-up: the text of Settings.xml and the keymap that must be in use afterwards.
struct StartCase {
  const char* name;
  const char* settings;  // nullptr: no file
  const char* language;
  const char* layout;
  int table_count;
};

TEST_F(KeymapMenusTest, StartUpSelectsTheSavedChoiceOrTheFirstKeymap) {
  // In "lenient", the root's name, the unknown element and the letter case do not matter, and the
  // first Lang wins over the second, giving P and Y with 2 entries. A file without Layout is
  // ignored as a whole, so its Q is not used, whereas a Layout that Q does not have still keeps Q.
  const StartCase cases[] = {
      {"saved", "<Settings><Lang>Q</Lang><Layout>X</Layout></Settings>", "Q", "X", 1},
      {"lenient", "<Other><x/><LAYOUT>Y</LAYOUT><lang>P</lang><Lang>Q</Lang></Other>", "P", "Y", 2},
      {"no file", nullptr, "P", "X", 3},
      {"not XML", "<Settings><Lang>", "P", "X", 3},
      {"no Layout", "<Settings><Lang>Q</Lang></Settings>", "P", "X", 3},
      // the saved language stays when its saved layout is gone: its first layout serves
      {"gone language", "<Settings><Lang>R</Lang><Layout>X</Layout></Settings>", "P", "X", 3},
      {"layout of another language", "<Settings><Lang>Q</Lang><Layout>Y</Layout></Settings>", "Q",
       "X", 1},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the file of the case before must go, or "no file" would find
    // it.
    std::filesystem::remove(folder / "Settings.xml");
    if (c.settings) WriteFile(folder / "Settings.xml", c.settings);
    // A new catalogue, chooser and pair of submenus stand for a new run of the program; the engine
    // is shared by all the cases.
    KeymapCatalogue fresh_catalogue;
    TMenuItem language, layout;
    KeymapChooser fresh{
        platform, engine, fresh_catalogue, {folder / "Data", folder / "Settings.xml"}};
    KeymapMenus fresh_menus{platform, engine, fresh, language, layout, host};
    fresh_menus.filluplanguage();
    fresh_menus.readsettings();
    EXPECT_EQ(Ascii(fresh.CurrentLanguage), c.language);
    EXPECT_EQ(Ascii(fresh.CurrentLayout), c.layout);
    EXPECT_EQ(engine.TableCount(), c.table_count);
    EXPECT_EQ(Ascii(language.CheckedItem()->Caption), c.language);
    EXPECT_EQ(Ascii(layout.CheckedItem()->Caption), c.layout);
    EXPECT_TRUE(platform.message_boxes.empty());
    // Reading the settings must not create the file; this can fail just in the case that starts
    // without one.
    EXPECT_FALSE(std::filesystem::exists(folder / "Settings.xml") && !c.settings);
  }
}

TEST_F(KeymapMenusTest, ABrokenSavedKeymapIsReportedOnceAndTheFirstGoodOneServes) {
  WriteFile(folder / "Data/a.xml", KeymapXml("P", "X", "<!-- oops -->"));
  WriteFile(folder / "Settings.xml", "<Settings><Lang>P</Lang><Layout>X</Layout></Settings>");
  Start();
  menus.readsettings();
  EXPECT_EQ(Ascii(chooser.CurrentLanguage), "P");
  // a.xml is both the saved choice and the first keymap, but is reported once. The next one tried
  // is c.xml, the other layout of P, rather than b.xml of Q.
  EXPECT_EQ(Ascii(chooser.CurrentLayout), "Y");
  EXPECT_EQ(engine.TableCount(), 2);
  ASSERT_EQ(platform.message_boxes.size(), 1u);
  EXPECT_NE(platform.message_boxes[0].find("a.xml: entry 1 (line 4) is a comment"),
            std::string::npos);
  // None was in use yet: the message says what happens instead.
  EXPECT_THAT(platform.message_boxes[0],
              ::testing::StartsWith("Kavolt Writer: The keymap could not be loaded, so the next "
                                    "keymap is tried instead."));
}

TEST_F(KeymapMenusTest, NoUsableKeymapLeavesNoneActiveAndSaysSo) {
  for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
    // An E with neither Input nor Output cannot be loaded, so all three files fail.
    WriteFile(folder / "Data" / name, KeymapXml("P", name, "<E/>"));
  }
  Start();
  menus.readsettings();
  EXPECT_EQ(engine.TableCount(), 0);
  ASSERT_EQ(platform.message_boxes.size(), 4u);  // each broken file once, then the summary
  EXPECT_THAT(platform.message_boxes.back(),
              ::testing::StartsWith("Kavolt Writer: No usable keymap was found in \""));
}

TEST_F(KeymapMenusTest, AnEmptyDataFolderStartsWithNoKeymap) {
  // The folder itself is removed, so filling the menus has to cope with a missing folder and not
  // just one without files.
  std::filesystem::remove_all(folder / "Data");
  Start();
  menus.readsettings();
  EXPECT_EQ(engine.TableCount(), 0);
  EXPECT_EQ(Language1.Count(), 0);
  EXPECT_EQ(platform.message_boxes.size(), 1u);
}

}  // namespace
}  // namespace kavolt
