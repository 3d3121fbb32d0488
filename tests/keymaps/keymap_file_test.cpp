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
    const std::string text = ReadFile(entry.path());
    ASSERT_TRUE(std::regex_search(text, expect, std::regex("<!-- expect: (.*) -->")));
    try {
      LoadKeymapFile(LocalFiles(), entry.path());
      ADD_FAILURE() << "loaded";
    } catch (const FileFormatError& error) {
      EXPECT_EQ(std::string(error.what()), name + ": " + expect[1].str());
    }
    ++checked;
  }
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
  EXPECT_EQ(loaded.table.MaxInputLength(), 3);
  const int kh = loaded.table.BinSearch(u"kh", 6);
  ASSERT_NE(kh, -1);
  EXPECT_EQ(loaded.table.OutputRow(kh), "0916");
}

TEST(KeymapFile, AcceptsAnyLetterCaseEntitiesEmptyTextsAndDuplicates) {
  const LoadedKeymap loaded =
      LoadKeymapFile(LocalFiles(), TestData("keymaps/good/letter_case.xml"));
  EXPECT_EQ(Ascii(loaded.display), "pictures/a&b.jpg");
  EXPECT_EQ(Ascii(loaded.table.KeymapLocale()), "044e");
  const KeymapTable& table = loaded.table;
  ASSERT_EQ(table.EntryCount(), 5);
  std::vector<std::string> rows;
  for (int i = 1; i <= 5; ++i)
    rows.push_back(Ascii(table.InputRow(i)) + "=" + table.OutputRow(i));
  // Sorted by Input: the empty Input first, then code 0, then a, then both k entries.
  EXPECT_EQ(rows[0], "=0905");
  EXPECT_EQ(rows[1], "\\u0000=0915");
  EXPECT_EQ(rows[2], "a=");
  EXPECT_EQ(rows[3].substr(0, 2), "k=");
  EXPECT_EQ(rows[4].substr(0, 2), "k=");
  EXPECT_EQ(table.MaxInputLength(), 1);
  EXPECT_NE(table.BinSearch(u"k", 5), -1);
  EXPECT_EQ(table.OutputRow(4) + table.OutputRow(5) == "094d0916" ||
                table.OutputRow(4) + table.OutputRow(5) == "0916094d",
            true);  // hex kept in the file's letter case
}

TEST(KeymapFile, EmptyEntriesLoad) {
  const LoadedKeymap loaded =
      LoadKeymapFile(LocalFiles(), TestData("keymaps/good/empty_entries.xml"));
  EXPECT_EQ(loaded.table.EntryCount(), 0);
  EXPECT_EQ(loaded.table.MaxInputLength(), 0);
  EXPECT_EQ(loaded.display, u"");
}

}  // namespace
}  // namespace kavolt
