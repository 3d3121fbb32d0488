// The keymaps we ship: every one loads, and typing ITRANS gives the text of the table.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/hex.h"
#include "engine/utf.h"
#include "engine/window_policy.h"
#include "keymaps/keymap_file.h"
#include "tests/support/hooked_typing_rig.h"
#include "tests/support/test_files.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::LocalFiles;
using testing::TestData;

// The ITRANS keymaps are named after their language (hindi.xml), the converted layouts after
// the input method they came from (hi-inscript.xml).
bool IsItrans(const std::filesystem::path& keymap) {
  return keymap.stem().string().find('-') == std::string::npos;
}

TEST(ShippedKeymaps, EveryOneLoads) {
  int loaded = 0, itrans = 0, casual = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TestData("shipped"))) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const LoadedKeymap keymap = LoadKeymapFile(LocalFiles(), entry.path());
    EXPECT_EQ(keymap.table.KeymapLocale().size(), 4u);
    // A casual layout types words from its model (./dev casual-models makes them).
    if (entry.path().stem().string().ends_with("-casual")) {
      EXPECT_NE(keymap.casual, nullptr);
      EXPECT_GT(keymap.casual->WordCount(), 40000u);
      ++casual;
    } else {
      EXPECT_EQ(keymap.casual, nullptr);
    }
    if (IsItrans(entry.path())) {
      // An entry for every consonant and vowel-sign pair.
      EXPECT_GT(keymap.table.EntryCount(), 500);
      ++itrans;
    }
    ++loaded;
  }
  EXPECT_EQ(itrans, 10);
  // Every ITRANS language: nine with real romanizations to learn from, and Odia, whose spelling
  // is borrowed.
  EXPECT_EQ(casual, 10);
  EXPECT_EQ(loaded, 85);
}

TEST(ShippedKeymaps, TypeTheTextOfEachCase) {
  std::ifstream cases(TestData("itrans/cases.tsv"));
  std::string line;
  int checked = 0;
  while (std::getline(cases, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string language, typed, expected;
    std::getline(fields, language, '\t');
    std::getline(fields, typed, '\t');
    std::getline(fields, expected, '\t');
    SCOPED_TRACE(language + ": " + typed);
    // From the raw records of a low-level hook, through the real keyboard hook component.
    testing::HookedTypingRig rig(
        LoadKeymapFile(LocalFiles(), TestData("shipped") / (language + ".xml")).table);
    EXPECT_EQ(Utf16ToUtf8(rig.Type(typed)), expected);
    ++checked;
  }
  EXPECT_GE(checked, 25);
}

// The text of an entry's output groups.
std::u16string TextOf(std::string_view groups) {
  std::u16string text;
  for (std::size_t i = 0; i + 4 <= groups.size(); i += 4) {
    text += static_cast<char16_t>(HexToInt(groups.substr(i, 4)));
  }
  return text;
}

// The key notation of one typed character.
std::string KeyFor(char c) { return c == '{' ? "{{" : std::string(1, c); }

// Sentences as users type them, with punctuation, quotes, brackets, digits and full stops, from
// the raw records of a low-level hook through the real keyboard hook component, into an edit
// control and into a browser window (which erases by grapheme clusters).
TEST(ShippedKeymaps, SentencesTypeRightThroughTheRealHookComponent) {
  int checked = 0;
  for (const char16_t* window_class : {u"Edit", u"Chrome_XPFrame"}) {
    for (const auto& file : std::filesystem::directory_iterator(TestData("sentences"))) {
      const std::string language = file.path().stem().string();
      testing::HookedTypingRig rig(
          LoadKeymapFile(LocalFiles(), TestData("shipped") / (language + ".xml")).table,
          window_class);
      std::ifstream sentences(file.path());
      std::string line;
      while (std::getline(sentences, line)) {
        const std::string typed = line.substr(0, line.find('\t'));
        const std::string expected = line.substr(line.find('\t') + 1);
        std::string keys;
        for (char c : typed)
          keys += KeyFor(c);
        SCOPED_TRACE(language + " in " + Utf16ToUtf8(window_class) + ": " + typed);
        rig.editor = SimulatedEditor(PolicyForWindow(window_class));
        rig.engine.setallnull();
        EXPECT_EQ(Utf16ToUtf8(rig.Type(keys)), expected);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 100);
}

// No typed character vanishes: each printable one, typed with the keymap on, types its entry
// alone, and in ITRANS changes what the editor shows after a consonant, after a vowel sign and
// before a word (joined into a longer entry or standing after what was there).
TEST(ShippedKeymaps, NoPrintableCharacterVanishes) {
  int keymaps = 0;
  for (const auto& file : std::filesystem::directory_iterator(TestData("shipped"))) {
    if (file.path().extension() != ".xml") continue;
    const LoadedKeymap keymap = LoadKeymapFile(LocalFiles(), file.path());
    testing::TypingRig rig(keymap.table);
    auto type = [&](const std::string& keys) {
      rig.ResetEditor();
      return rig.Type(keys);
    };
    const std::u16string consonant = type("k"), vowel_sign = type("ki"), word = type("namaste");
    auto entry_for = [&](const std::u16string& input) {
      return keymap.table.BinSearch(input, keymap.table.EntryCount());
    };
    for (char c = '!'; c <= '~'; ++c) {
      // In a casual layout, letters spell words from the model (its own tests).
      if (keymap.casual && std::isalpha(static_cast<unsigned char>(c))) continue;
      SCOPED_TRACE(file.path().filename().string() + ": " + std::string(1, c));
      const std::u16string typed(1, static_cast<char16_t>(c));
      const int entry = entry_for(typed);
      ASSERT_NE(entry, -1) << "no entry of its own";
      EXPECT_EQ(type(KeyFor(c)), TextOf(keymap.table.OutputRow(entry)));
      // A key that a converted layout leaves blank types nothing, as its designers meant.
      if (keymap.table.OutputRow(entry).empty()) {
        EXPECT_FALSE(IsItrans(file.path()));
      }
      // What a key does after others in a converted layout is the layout's own rule (in
      // Tamil99, a after a consonant types nothing), checked against its source elsewhere.
      if (!IsItrans(file.path())) continue;
      // (A script may write kh as k, where it has no letter of its own for it.)
      if (entry_for(u"k" + typed) == -1) {
        EXPECT_NE(type("k" + KeyFor(c)), consonant);
      }
      EXPECT_NE(type("ki" + KeyFor(c)), vowel_sign);
      EXPECT_NE(type(KeyFor(c) + " namaste"), u" " + word);
      EXPECT_NE(type(KeyFor(c) + "namaste"), word);
    }
    ++keymaps;
  }
  EXPECT_EQ(keymaps, 85);
}

}  // namespace
}  // namespace kavolt
