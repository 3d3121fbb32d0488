#include "keymaps/preferences_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keymaps/xml_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using ::testing::HasSubstr;

// One spelling of a hot key. A key of std::nullopt means that ParseHotKey must refuse the text,
// and written is then not looked at.
struct HotKeyCase {
  const char* text;
  std::optional<HotKey> key;
  const char* written;  // what HotKeyText gives back; nullptr: the text itself
};

// Parsing ignores letter case and the order of the modifiers, while writing has one fixed form, so
// a text may come back spelled differently: "Win+Alt+Space" is accepted and given back as
// "Alt+Win+Space".
TEST(HotKeys, AreReadAsWrittenAndRefusedWhenTheyWouldTakeTyping) {
  const unsigned ctrl = HotKey::kControl, alt = HotKey::kAlt, shift = HotKey::kShift,
                 win = HotKey::kWin;
  // The numbers are Windows virtual-key codes. F1 is 0x70, so F12 is 0x70 + 11 = 0x7B and F24, the
  // last function key, is 0x70 + 23 = 0x87; that is why F0 and F25 are refused below.
  const HotKeyCase cases[] = {
      {"Ctrl+Alt+Shift+K", HotKey{ctrl | alt | shift, 'K'}, nullptr},
      {"shift+ctrl+alt+k", HotKey{ctrl | alt | shift, 'K'}, "Ctrl+Alt+Shift+K"},
      {"Ctrl+F12", HotKey{ctrl, 0x7B}, nullptr},
      {"Alt+F24", HotKey{alt, 0x87}, nullptr},
      {"Win+Alt+Space", HotKey{alt | win, 0x20}, "Alt+Win+Space"},
      {"Ctrl+Shift+5", HotKey{ctrl | shift, '5'}, nullptr},
      {"Ctrl+Pause", HotKey{ctrl, 0x13}, nullptr},
      // a key alone, or with Shift alone, is typing
      {"K", std::nullopt, nullptr},
      {"Shift+K", std::nullopt, nullptr},
      {"F5", std::nullopt, nullptr},
      // not a hot key at all
      {"", std::nullopt, nullptr},
      {"Ctrl+", std::nullopt, nullptr},
      {"Ctrl+Alt", std::nullopt, nullptr},
      {"Ctrl+K+Alt", std::nullopt, nullptr},
      {"Ctrl+Ctrl+K", std::nullopt, nullptr},
      {"Ctrl+F25", std::nullopt, nullptr},
      {"Ctrl+F0", std::nullopt, nullptr},
      {"Ctrl+Esc", std::nullopt, nullptr},
      {"Ctrl+ä", std::nullopt, nullptr},
  };
  for (const HotKeyCase& c : cases) {
    EXPECT_EQ(ParseHotKey(c.text), c.key) << c.text;
    if (c.key) {
      // Only accepted keys are written back; a refused one has no HotKey to spell.
      EXPECT_EQ(HotKeyText(*c.key), c.written ? c.written : c.text);
    }
  }
  EXPECT_EQ(HotKeyText(kDefaultHotKey), "Ctrl+Alt+Shift+K");
}

class PreferencesFileTest : public ::testing::Test {
 protected:
  testing::ScratchFolder profile;
  testing::FakePlatform platform;
  // Built from profile, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::filesystem::path file = profile.path() / kPreferencesFile;
};

TEST_F(PreferencesFileTest, WhatIsWrittenIsReadBack) {
  Preferences changed;
  changed.hot_key = HotKey{HotKey::kControl | HotKey::kAlt, 'H'};
  changed.remember_per_application = false;
  changed.off_in_full_screen = true;
  changed.learn_words = false;
  changed.digits = Digits::Native;
  // The last name holds a Devanagari letter and the characters <, & and >, which would break the
  // XML if they were written without escaping.
  changed.always_off = {u"game.exe", u"putty.exe", u"\u0915<&>.exe"};
  // Each window is known by its class or by its application, never both, which is the rule the
  // reader enforces in the broken cases below. The quote in the second class has to survive inside
  // a quoted attribute.
  changed.compatibility = {{u"MyEditorClass", u"", "ClusterBrowser"},
                           {u"Old\"Class", u"", "ENPS"},
                           {u"", u"notes.exe", "ShortListBrowser"}};
  Preferences western;
  western.digits = Digits::Western;
  // All three go to the same path, so each save also has to replace the one before it.
  for (const Preferences& preferences : {Preferences{}, changed, western}) {
    WritePreferencesFile(platform, file, preferences);
    EXPECT_EQ(ReadPreferencesFile(platform, file), preferences);
  }
  // Having no hot key must be written out as None. If the element were left out, the reader would
  // take it as missing and bring the default back.
  Preferences no_hot_key;
  no_hot_key.hot_key.reset();
  WritePreferencesFile(platform, file, no_hot_key);
  EXPECT_THAT(testing::ReadFile(file), HasSubstr("<HotKey>None</HotKey>\r\n"));
  EXPECT_EQ(ReadPreferencesFile(platform, file), no_hot_key);
}

TEST_F(PreferencesFileTest, MissingElementsKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  testing::WriteFile(file,
                     "<Preferences><OffInFullScreen>Yes</OffInFullScreen><Colour>red</Colour>"
                     "</Preferences>");
  // Starts from the defaults, so whatever the file does not mention is expected to be unchanged.
  Preferences expected;
  expected.off_in_full_screen = true;
  EXPECT_EQ(ReadPreferencesFile(platform, file), expected);
}

// A text the reader must refuse, and a part of the message it must give.
struct BrokenCase {
  const char* text;
  const char* reason;
};

TEST_F(PreferencesFileTest, ABrokenFileSaysWhereAndWhy) {
  const BrokenCase cases[] = {
      {"<Preferences><HotKey>K</HotKey></Preferences>", "<HotKey> \"K\" is not a hot key"},
      {"<Preferences><LearnWords>maybe</LearnWords></Preferences>",
       "<LearnWords> \"maybe\" is neither Yes nor No"},
      {"<Preferences><Digits>Arabic</Digits></Preferences>",
       "<Digits> \"Arabic\" is neither Native nor Western"},
      {"<Preferences><HotKey>", "is not well-formed XML"},
      {"", "has no root element"},
      {"<Preferences><Compatibility><Window Class=\"X\" Erase=\"Delete\"/></Compatibility>"
       "</Preferences>",
       "<Compatibility> line 1: a window needs a Class or an Application (one of them) and an "
       "Erase of Backspace"},
      {"<Preferences><Compatibility>\n<Window Class=\"X\" Application=\"x.exe\" "
       "Erase=\"ENPS\"/></Compatibility></Preferences>",
       "<Compatibility> line 2: a window needs a Class or an Application (one of them)"},
      {"<Preferences><Compatibility><Window Erase=\"ENPS\"/></Compatibility></Preferences>",
       "a window needs a Class or an Application"},
      // Bytes that are not UTF-8 in an attribute are refused like any other broken text.
      {"<Preferences><Compatibility><Window Class=\"\xC3(\" Erase=\"ENPS\"/></Compatibility>"
       "</Preferences>",
       "<Compatibility> line 1: Class is not UTF-8 text"},
      {"<Preferences><Compatibility><Window Application=\"x\xFF.exe\" Erase=\"ENPS\"/>"
       "</Compatibility></Preferences>",
       "<Compatibility> line 1: Application is not UTF-8 text"},
  };
  for (const BrokenCase& c : cases) {
    testing::WriteFile(file, c.text);
    try {
      ReadPreferencesFile(platform, file);
      // Reached only when the read did not throw. It records the failure and lets the remaining
      // cases run, whereas an exception of another type would end the test.
      ADD_FAILURE() << c.text << ": read";
    } catch (const FileFormatError& error) {
      EXPECT_THAT(error.what(), HasSubstr("Preferences.xml: ")) << c.text;
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.text;
    }
  }
}

TEST(AlwaysOff, ComparesExecutableNamesWithoutLetterCase) {
  Preferences preferences;
  preferences.always_off = {u"Game.EXE"};
  EXPECT_TRUE(IsAlwaysOff(preferences, u"game.exe"));
  // A name that is only the beginning of a listed one does not match.
  EXPECT_FALSE(IsAlwaysOff(preferences, u"game.ex"));
  EXPECT_FALSE(IsAlwaysOff(Preferences{}, u"game.exe"));
}

// The file read again after a run without it: each value the user changed meanwhile is theirs,
// every other value is the file's, and the lists take the user's additions and removals.
TEST(MergePreferences, TakesTheChangesMadeMeanwhileOverTheFile) {
  Preferences base;
  base.always_off = {u"old.exe"};
  Preferences mine = base;
  mine.candidates = false;
  mine.always_off = {u"notes.exe"};  // old.exe taken off, notes.exe put on
  Preferences theirs;
  theirs.off_in_full_screen = true;
  theirs.candidates = true;
  theirs.always_off = {u"game.exe", u"old.exe"};
  theirs.compatibility = {{u"Chrome_WidgetWin_1", u"", "ENPS"}};

  Preferences expected = theirs;
  expected.candidates = false;
  expected.always_off = {u"game.exe", u"notes.exe"};
  EXPECT_EQ(MergePreferences(base, mine, theirs), expected);
  EXPECT_EQ(MergePreferences(base, base, theirs), theirs);
}

}  // namespace
}  // namespace kavolt
