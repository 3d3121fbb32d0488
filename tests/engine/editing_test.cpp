// What users do besides typing, between two letters: undo, paste, switching windows, Windows'
// own shortcuts, keys released in any order. The cases are data (tests/data/editing); each runs
// through the real keyboard hook component in an edit window and in a browser window.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/utf.h"
#include "keymaps/keymap_file.h"
#include "tests/support/hooked_typing_rig.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::Ascii;
using testing::HookedTypingRig;

// One data row: line is the row's place in the file, for failure messages, and the strings are its
// seven columns in file order. ReadCases fills them by position, so moving a field here silently
// swaps columns.
struct EditingCase {
  int line = 0;
  std::string keymap, before, other_before, keys, after, other_after, shell_after;
};

std::vector<EditingCase> ReadCases() {
  std::ifstream file(testing::TestData("editing/cases.tsv"));
  std::vector<EditingCase> cases;
  std::string line;
  // Skipped comments and blank lines are counted too, so the number is the one an editor shows.
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');)
      fields.push_back(field);
    // Reading up to each tab gives no field after a last tab, so a row ending in empty columns
    // comes up short: "a", tab, "b", tab yields two fields. Padding with empty strings keeps
    // fields[6] valid.
    fields.resize(7);
    cases.push_back(
        {number, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
  }
  return cases;
}

TEST(Editing, NothingAUserDoesBetweenTwoLettersCostsThemText) {
  const std::vector<EditingCase> cases = ReadCases();
  // A data file that cannot be opened yields no cases, and the loops below would then pass without
  // typing anything.
  ASSERT_GE(cases.size(), 15u);
  for (const char16_t* window_class : {u"Edit", u"Chrome_XPFrame"}) {
    for (const EditingCase& c : cases) {
      SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.keys + " in " +
                   Utf16ToUtf8(window_class));
      const LoadedKeymap keymap =
          LoadKeymapFile(testing::LocalFiles(), testing::TestData("shipped/" + c.keymap));
      HookedTypingRig rig(keymap.table, window_class);
      for (SimulatedEditor* editor : {&rig.editor, &rig.other_editor, &rig.desktop.shell_editor})
        editor->record_erasures = true;
      rig.editor.SetText(Utf8ToUtf16(c.before));
      rig.other_editor.SetText(Utf8ToUtf16(c.other_before));
      rig.Type(c.keys);
      EXPECT_EQ(Ascii(rig.editor.text()), Ascii(Utf8ToUtf16(c.after)));
      EXPECT_EQ(Ascii(rig.other_editor.text()), Ascii(Utf8ToUtf16(c.other_after)));
      EXPECT_EQ(Ascii(rig.desktop.shell_editor.text()), Ascii(Utf8ToUtf16(c.shell_after)));
      for (SimulatedEditor* editor : {&rig.editor, &rig.other_editor, &rig.desktop.shell_editor}) {
        // The final text cannot show a user's character that was erased and typed again, so the
        // origin of each erased character is checked as well.
        for (const SimulatedEditor::Erasure& erased : editor->engine_erasures) {
          EXPECT_NE(erased.origin, SimulatedEditor::kTypedByUser)
              << "the engine erased the user's U+" << std::hex << unsigned(erased.character);
        }
      }
      // A press that got through while its release was withheld would show here.
      EXPECT_TRUE(rig.desktop.KeysDown().empty()) << "a key is left down for Windows";
      EXPECT_TRUE(rig.errors.errors.empty());
    }
  }
}

}  // namespace
}  // namespace kavolt
