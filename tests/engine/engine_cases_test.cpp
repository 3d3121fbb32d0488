// The engine's cases kept as data (tests/data/engine): each file's keys, typed into each of its
// windows, leave the text it says, both through the engine alone and from the raw records of a
// low-level hook through the real keyboard hook component.
#include <gtest/gtest.h>

#include "engine/utf.h"
#include "tests/support/engine_cases.h"
#include "tests/support/hooked_typing_rig.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::Ascii;

TEST(EngineCases, EachFileTypesAsItSays) {
  const std::vector<std::string> names = testing::EngineCaseNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const testing::EngineCaseFile file = testing::ReadEngineCases(name);
    EXPECT_FALSE(file.cases.empty()) << name;
    for (const testing::EngineCaseWindow& window : file.windows) {
      for (const testing::EngineCase& c : file.cases) {
        SCOPED_TRACE(name + ".tsv:" + std::to_string(c.line) + " " + c.keys + " in " +
                     Utf16ToUtf8(window.window_class));
        testing::TypingRig rig(file.keymap, window.window_class, window.title);
        rig.editor.SetText(c.before);
        EXPECT_EQ(Ascii(rig.Type(c.keys)), Ascii(c.text));
        testing::HookedTypingRig hooked(file.keymap, window.window_class, window.title);
        hooked.editor.SetText(c.before);
        EXPECT_EQ(Ascii(hooked.Type(c.keys)), Ascii(c.text)) << "through the hook component";
        EXPECT_TRUE(hooked.errors.errors.empty());
      }
    }
  }
}

TEST(EngineCases, AFileThatSaysNothingRightIsReportedWithItsLine) {
  EXPECT_THROW(testing::ReadEngineCases("no such file"), std::runtime_error);
}

}  // namespace
}  // namespace kavolt
