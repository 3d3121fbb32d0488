// Typing with the casual layouts we ship, through the whole engine path into an edit control
// and a browser window: each word shows its best candidate as it grows and stays when a space
// or punctuation ends it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/utf.h"
#include "keymaps/keymap_file.h"
#include "simulation/key_notation.h"
#include "tests/support/test_files.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::LocalFiles;
using testing::TestData;

TEST(CasualTyping, TypesTheWordsOfEachCase) {
  std::ifstream cases(TestData("casual/typing.tsv"));
  std::string line;
  int checked = 0;
  // A model takes a moment to load: once per file.
  std::map<std::string, LoadedKeymap> keymaps;
  while (std::getline(cases, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    ASSERT_EQ(fields.size(), 4u) << line;
    const auto& [keymap_file, window_class, typed, expected] =
        std::tie(fields[0], fields[1], fields[2], fields[3]);
    SCOPED_TRACE(keymap_file + " in " + window_class + ": " + typed);
    auto loaded = keymaps.find(keymap_file);
    if (loaded == keymaps.end())
      loaded = keymaps
                   .emplace(keymap_file,
                            LoadKeymapFile(LocalFiles(), TestData("shipped/" + keymap_file)))
                   .first;
    testing::TypingRig rig(Utf8ToUtf16(window_class));
    rig.engine.MakeActive(loaded->second.table, loaded->second.casual);
    std::string keys;
    for (const char c : typed)
      keys += c == '{' ? "{{" : std::string(1, c);
    EXPECT_EQ(Utf16ToUtf8(rig.Type(keys)), expected);
    ++checked;
  }
  EXPECT_GE(checked, 13);
}

}  // namespace
}  // namespace kavolt
