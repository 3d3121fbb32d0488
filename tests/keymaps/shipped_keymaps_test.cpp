// The keymaps we ship: every one loads, and typing ITRANS gives the text of the table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/utf.h"
#include "keymaps/keymap_file.h"
#include "tests/support/test_files.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::TestData;

TEST(ShippedKeymaps, EveryOneLoads) {
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TestData("shipped"))) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const LoadedKeymap keymap = LoadKeymapFile(entry.path());
    EXPECT_GT(keymap.table.EntryCount(), 500);
    EXPECT_EQ(keymap.table.KeymapLocale().size(), 4u);
    ++loaded;
  }
  EXPECT_EQ(loaded, 10);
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
    testing::TypingRig rig(LoadKeymapFile(TestData("shipped") / (language + ".xml")).table);
    EXPECT_EQ(Utf16ToUtf8(rig.Type(typed)), expected);
    ++checked;
  }
  EXPECT_GE(checked, 25);
}

}  // namespace
}  // namespace kavolt
