/*
 * Checks the loader that turns one keymap file into a table of entries plus a picture name. Broken
 * files must raise a format error whose full text is compared, beginning with the file's name
 * without its folder. Good files are checked through the table: its rows are sorted by decoded
 * input and numbered from 1, and its search returns a row number, or -1 when nothing matches.
 * Fixtures come from the test data folder, except for the file name cases, which are written to a
 * scratch folder.
 */
#include "keymaps/keymap_file.h"

#include <gtest/gtest.h>

#include <regex>

#include "keymaps/xml_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::Ascii;
using testing::LocalFiles;
using testing::ReadFile;
using testing::TestData;

// Every file in keymaps/bad says in a comment what the loader must answer for it.
TEST(KeymapFile, EachBrokenFixtureIsRejectedWithItsReason) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TestData("keymaps/bad"))) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::smatch expect;
    // The match results point into this string, so it needs a name and must live until the reason
    // has been read from them.
    const std::string text = ReadFile(entry.path());
    // A fixture without an expectation ends the test at once, so one added without it cannot go
    // unnoticed.
    ASSERT_TRUE(std::regex_search(text, expect, std::regex("<!-- expect: (.*) -->")));
    try {
      LoadKeymapFile(LocalFiles(), entry.path());
      // This records a failure without throwing, so the handler below does not run for a file that
      // wrongly loads.
      ADD_FAILURE() << "loaded";
    } catch (const FileFormatError& error) {
      EXPECT_EQ(std::string(error.what()), name + ": " + expect[1].str());
    }
    ++checked;
  }
  // Guards against a loop that passes because the folder was empty or held too few fixtures.
  EXPECT_GE(checked, 17);
}

TEST(KeymapFile, MissingFileSaysSo) {
  try {
    LoadKeymapFile(LocalFiles(), TestData("keymaps/none.xml"));
    ADD_FAILURE() << "loaded";
  } catch (const FileFormatError& error) {
    EXPECT_EQ(std::string(error.what()), "none.xml: cannot be opened (No such file or directory)");
  }
}

TEST(KeymapFile, ReadsEntriesDecodedAndSorted) {
  const LoadedKeymap loaded = LoadKeymapFile(LocalFiles(), TestData("keymaps/example.xml"));
  EXPECT_EQ(Ascii(loaded.display), "example.jpg");
  EXPECT_EQ(Ascii(loaded.table.KeymapLocale()), "0439");
  EXPECT_EQ(loaded.table.EntryCount(), 6);
  // Counted in decoded characters, not in the hex digits of the file: "kh" is 2 here and four
  // digits there.
  EXPECT_EQ(loaded.table.MaxInputLength(), 3);
  // The second argument is the number of rows to search, here all six.
  const int kh = loaded.table.BinSearch(u"kh", 6);
  ASSERT_NE(kh, -1);
  EXPECT_EQ(loaded.table.OutputRow(kh), "0916");
}

TEST(KeymapFile, AcceptsAnyLetterCaseEntitiesEmptyTextsAndDuplicates) {
  const LoadedKeymap loaded =
      LoadKeymapFile(LocalFiles(), TestData("keymaps/good/letter_case.xml"));
  EXPECT_EQ(Ascii(loaded.display), "a&b.jpg");
  EXPECT_EQ(Ascii(loaded.table.KeymapLocale()), "044e");
  const KeymapTable& table = loaded.table;
  ASSERT_EQ(table.EntryCount(), 5);
  std::vector<std::string> rows;
  // Table rows start at 1 and this vector at 0, so rows[0] is the table's row 1.
  for (int i = 1; i <= 5; ++i)
    rows.push_back(Ascii(table.InputRow(i)) + "=" + table.OutputRow(i));
  // Sorted by Input: the empty Input first, then code 0, then a, then both k entries.
  EXPECT_EQ(rows[0], "=0905");
  EXPECT_EQ(rows[1], "\\u0000=0915");
  EXPECT_EQ(rows[2], "a=");
  EXPECT_EQ(rows[3].substr(0, 2), "k=");
  EXPECT_EQ(rows[4].substr(0, 2), "k=");
  // The input with code 0 counts as one character and does not end the text early.
  EXPECT_EQ(table.MaxInputLength(), 1);
  EXPECT_NE(table.BinSearch(u"k", 5), -1);
  // Sorting does not settle the order of two equal inputs, so either order of the k entries is
  // accepted.
  EXPECT_EQ(table.OutputRow(4) + table.OutputRow(5) == "094d0916" ||
                table.OutputRow(4) + table.OutputRow(5) == "0916094d",
            true);  // hex kept in the file's letter case
}

// A picture or a model named as anything but a file in the program's own folder fails the
// keymap with the reason: a share would make Windows sign in to its host, and wait on it.
TEST(KeymapFile, NamesOfOtherFilesAreBareFileNames) {
  struct NameCase {
    const char* element;
    const char* name;  // as the file writes it
    const char* reason;
  };
  // A slash or backslash anywhere gives the folder or share reason, while a bare ".." has its own.
  // A colon covers both a drive and a stream. Device names are caught with or without an extension
  // and in any letter case, as Windows reserves them in all these forms.
  const NameCase cases[] = {
      {"Display", "\\\\host\\share\\k.jpg", "it names a folder or a share"},
      {"Display", "pictures/k.jpg", "it names a folder or a share"},
      {"Display", "..\\k.jpg", "it names a folder or a share"},
      {"Display", "..", "it names a folder"},
      {"Display", "C:k.jpg", "it names a drive or a stream"},
      {"Display", "k.jpg:hidden", "it names a drive or a stream"},
      {"Display", "NUL.jpg", "it names a device"},
      {"Display", "com1", "it names a device"},
      {"Display", "k?.jpg", "it holds a character no file name may hold"},
      {"Casual", "\\\\host\\share\\hi.casual", "it names a folder or a share"},
      {"Casual", "../hi.casual", "it names a folder or a share"},
      {"Casual", "", "it is empty"},
  };
  const testing::ScratchFolder folder;
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.name);
    // The Casual cases get an acceptable picture name, so that the refusal can come from the
    // Casual name alone.
    const std::string display = std::string(c.element) == "Display" ? c.name : "k.jpg";
    std::string info = "<Lang>Bad</Lang><Layout>Bad</Layout><Locale>0439</Locale><Display>" +
                       display + "</Display>";
    if (std::string(c.element) == "Casual") info += std::string("<Casual>") + c.name + "</Casual>";
    testing::WriteFile(folder / "names.xml",
                       "<Keymap><Info>" + info +
                           "</Info><Entries><Entry><Input>6B</Input><Output>0915</Output>"
                           "</Entry></Entries></Keymap>");
    try {
      LoadKeymapFile(LocalFiles(), folder / "names.xml");
      ADD_FAILURE() << "loaded";
    } catch (const FileFormatError& error) {
      // Both texts open with the quote that closes the name. The full message for ".." ends in:
      // ".." is no file name of the Display folder: it names a folder.
      const std::string where = std::string(c.element) == "Display"
                                    ? "\" is no file name of the Display folder: "
                                    : "\" is no file name beside the keymap: ";
      EXPECT_EQ(std::string(error.what()),
                std::string("names.xml: <") + c.element + "> \"" + c.name + where + c.reason);
    }
  }
}

TEST(KeymapFile, EmptyEntriesLoad) {
  const LoadedKeymap loaded =
      LoadKeymapFile(LocalFiles(), TestData("keymaps/good/empty_entries.xml"));
  // A keymap without entries is valid: it loads as a table of no rows, and its longest input is 0.
  EXPECT_EQ(loaded.table.EntryCount(), 0);
  EXPECT_EQ(loaded.table.MaxInputLength(), 0);
  EXPECT_EQ(loaded.display, u"");
}

}  // namespace
}  // namespace kavolt
