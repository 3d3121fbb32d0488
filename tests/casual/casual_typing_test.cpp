// Typing with the casual layouts we ship, through the whole engine path into an edit control
// and a browser window: each word shows its best candidate as it grows and stays when a space
// or punctuation ends it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/utf.h"
#include "keymaps/casual_digits.h"
#include "keymaps/keymap_file.h"
#include "simulation/key_notation.h"
#include "tests/support/hooked_typing_rig.h"
#include "tests/support/test_files.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::LocalFiles;
using testing::TestData;

// A case file's lines: keymap, window class, keys and the editor's text after them (\n and \t
// in the text are a new line and a tab).
struct CasualCase {
  std::string keymap_file, window_class, keys, expected;
};

std::vector<CasualCase> ReadCases(const std::string& name) {
  std::ifstream file(TestData("casual/" + name));
  std::vector<CasualCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != 4u) throw std::runtime_error(name + ": not 4 fields: " + line);
    std::string expected;
    for (std::size_t i = 0; i < fields[3].size(); ++i) {
      const bool escape = fields[3][i] == '\\' && i + 1 < fields[3].size();
      if (escape && fields[3][i + 1] == 'n') {
        expected += '\n';
        ++i;
      } else if (escape && fields[3][i + 1] == 't') {
        expected += '\t';
        ++i;
      } else {
        expected += fields[3][i];
      }
    }
    cases.push_back({fields[0], fields[1], fields[2], expected});
  }
  return cases;
}

// A model takes a moment to load: once per file. Its digits are the program's at first.
const LoadedKeymap& Shipped(const std::string& keymap_file) {
  static std::map<std::string, LoadedKeymap> keymaps;
  auto loaded = keymaps.find(keymap_file);
  if (loaded == keymaps.end()) {
    LoadedKeymap keymap = LoadKeymapFile(LocalFiles(), TestData("shipped/" + keymap_file));
    UseDigits(keymap, std::nullopt);
    loaded = keymaps.emplace(keymap_file, std::move(keymap)).first;
  }
  return loaded->second;
}

TEST(CasualTyping, TypesTheWordsOfEachCase) {
  const std::vector<CasualCase> cases = ReadCases("typing.tsv");
  for (const CasualCase& c : cases) {
    SCOPED_TRACE(c.keymap_file + " in " + c.window_class + ": " + c.keys);
    testing::TypingRig rig(Utf8ToUtf16(c.window_class));
    rig.engine.MakeActive(Shipped(c.keymap_file).table, Shipped(c.keymap_file).casual);
    // Typed as text: a brace is a key.
    std::string keys;
    for (const char k : c.keys)
      keys += k == '{' ? "{{" : std::string(1, k);
    EXPECT_EQ(Utf16ToUtf8(rig.Type(keys)), c.expected);
  }
  EXPECT_GE(cases.size(), 13u);
}

TEST(CasualTyping, TheWordsTypedBeforeAWordRankIt) {
  const std::vector<CasualCase> cases = ReadCases("context.tsv");
  for (const CasualCase& c : cases) {
    SCOPED_TRACE(c.keymap_file + " in " + c.window_class + ": " + c.keys);
    const LoadedKeymap& keymap = Shipped(c.keymap_file);
    testing::HookedTypingRig rig(keymap.table, Utf8ToUtf16(c.window_class));
    rig.engine.MakeActive(keymap.table, keymap.casual, keymap.casual_language);
    EXPECT_EQ(Utf16ToUtf8(rig.Type(c.keys)), c.expected);
  }
  EXPECT_GE(cases.size(), 13u);
}

// The system's watch tells of a field the focus came to that holds no text: its first word
// starts a sentence ("isme" इसमें, where with nothing known before it इसमे), until a click
// makes what comes before unknown again. A report about a control the focus has left since,
// or about one a word was typed into already, changes nothing.
TEST(CasualTyping, AFieldThatHoldsNoTextStartsASentence) {
  const LoadedKeymap& keymap = Shipped("hindi-casual.xml");
  testing::HookedTypingRig rig(keymap.table);
  rig.engine.MakeActive(keymap.table, keymap.casual, keymap.casual_language);
  EXPECT_EQ(Utf16ToUtf8(rig.Type("isme ")), "इसमे ") << "nothing known before it";
  rig.Type("{Click}");
  rig.engine.EmptyFieldFocus(testing::HookedTypingRig::kTarget);
  EXPECT_EQ(Utf16ToUtf8(rig.Type("isme ")), "इसमे इसमें ");
  EXPECT_EQ(Utf16ToUtf8(rig.Type("{Click}isme ")), "इसमे इसमें इसमे ");
  rig.Type("{Click}");
  rig.engine.EmptyFieldFocus(testing::HookedTypingRig::kOtherWindow);
  EXPECT_EQ(Utf16ToUtf8(rig.Type("isme ")), "इसमे इसमें इसमे इसमे ") << "old news";
  rig.Type("{Click}usne kaha ");
  rig.engine.EmptyFieldFocus(testing::HookedTypingRig::kTarget);
  EXPECT_EQ(Utf16ToUtf8(rig.Type("ki")), "इसमे इसमें इसमे इसमे उसने कहा कि") << "a word typed";
}

TEST(CasualTyping, TheKeysOfAnOpenWordDoWhatTheySay) {
  const std::vector<CasualCase> cases = ReadCases("keys.tsv");
  for (const CasualCase& c : cases) {
    SCOPED_TRACE(c.keymap_file + " in " + c.window_class + ": " + c.keys);
    testing::TypingRig rig(Utf8ToUtf16(c.window_class));
    rig.engine.MakeActive(Shipped(c.keymap_file).table, Shipped(c.keymap_file).casual);
    EXPECT_EQ(Utf16ToUtf8(rig.Type(c.keys)), c.expected);
  }
  EXPECT_GE(cases.size(), 10u);
}

// What the candidate window is given: the word's candidates while it is open, the one shown
// highlighted, nothing once it is over.
TEST(CasualTyping, AnOpenWordOffersItsCandidates) {
  testing::TypingRig rig;
  rig.engine.MakeActive(Shipped("hindi-casual.xml").table, Shipped("hindi-casual.xml").casual);
  rig.Type("bharat");
  const CandidateList& list = rig.engine.Candidates();
  EXPECT_EQ(list.typed, "bharat");
  ASSERT_EQ(list.words.size(), Transliterator::kCandidateCount);
  EXPECT_EQ(list.words[0], "भारत");
  EXPECT_EQ(list.highlight, 0u);
  rig.Type("{Down}");
  EXPECT_EQ(rig.engine.Candidates().highlight, 1u);
  EXPECT_EQ(Utf16ToUtf8(rig.editor.text()), list.words[1]);
  rig.Type(" ");
  EXPECT_EQ(rig.engine.Candidates(), CandidateList{});
  // Learned: the next time, the one taken comes first.
  rig.Type("bharat");
  EXPECT_EQ(rig.engine.Candidates().words[0], "भरत");
}

// Without candidates offered (the user's preference), a word shows its best candidate only,
// and a digit after it is a digit.
TEST(CasualTyping, WithoutCandidatesADigitIsADigit) {
  testing::TypingRig rig;
  rig.engine.MakeActive(Shipped("hindi-casual.xml").table, Shipped("hindi-casual.xml").casual);
  rig.engine.OfferCandidates = false;
  EXPECT_EQ(Utf16ToUtf8(rig.Type("ghar2 kya{Esc}")), "घर2 kya");
}

}  // namespace
}  // namespace kavolt
