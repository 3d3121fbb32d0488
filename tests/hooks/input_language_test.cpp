/*
 * Exercises reading the default keyboard layout from the registry and posting language changes, on
 * a fake platform that records its calls. The reader returns the layout as text, which is the form
 * the broadcast takes. Both posting functions send message 80 and then 81, and throw
 * ConversionError without posting when the text cannot be converted.
 */
#include "hooks/input_language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/hex.h"
#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The three steps build on one registry: with no Preload entry the answer is the text False, then
// the Preload value itself, then the Substitutes value stored under that layout's name.
TEST(GetDefaultKeyboardLayout, ReadsThePreloadThroughItsSubstitute) {
  testing::FakePlatform platform;
  EXPECT_EQ(GetDefaultKeyboardLayout(platform), u"False");
  platform.SetRegistry(RegistryRoot::CurrentUser, u"Keyboard Layout\\Preload", u"1", u"00000409");
  EXPECT_EQ(GetDefaultKeyboardLayout(platform), u"00000409");
  platform.SetRegistry(RegistryRoot::CurrentUser, u"Keyboard Layout\\Substitutes", u"00000409",
                       u"00020409");
  EXPECT_EQ(GetDefaultKeyboardLayout(platform), u"00020409");
}

struct LanguageCase {
  const char16_t* text;
  std::vector<std::string> posted;  // empty: a conversion error, nothing posted
};

TEST(BroadcastInputLanguage, PostsTheLanguageOfTheDefaultLayoutToEveryWindow) {
  // The low four digits give the language, repeated in both halves of the last parameter: 00020409
  // gives 0x409 and 0x4090409, the same as 00000409.
  const LanguageCase cases[] = {
      {u"00000409",
       {"PostMessageW(0xFFFF,80,0x409,0x4090409)", "PostMessageW(0xFFFF,81,0x409,0x4090409)"}},
      {u"00020409",
       {"PostMessageW(0xFFFF,80,0x409,0x4090409)", "PostMessageW(0xFFFF,81,0x409,0x4090409)"}},
      {u"False", {}},
      {u"", {}},
  };
  for (const LanguageCase& c : cases) {
    testing::FakePlatform platform;
    if (c.posted.empty()) {
      EXPECT_THROW(BroadcastInputLanguage(platform, c.text), ConversionError);
    } else {
      BroadcastInputLanguage(platform, c.text);
    }
    // Checked after a throw too, so a message posted before the conversion failed would show up
    // here.
    EXPECT_EQ(platform.CallsNamed("PostMessageW"), c.posted);
  }
}

TEST(SwitchInputLanguage, PostsTheLocaleToTheTargetWindow) {
  // The first eight characters must all be hex digits, and what follows them is ignored. The whole
  // value is the last parameter and its low half the one before: 0449044E gives 0x449044E and
  // 0x44E.
  const LanguageCase cases[] = {
      {u"04490449",
       {"PostMessageW(0x100,80,0x449,0x4490449)", "PostMessageW(0x100,81,0x449,0x4490449)"}},
      {u"0449044E",
       {"PostMessageW(0x100,80,0x44E,0x449044E)", "PostMessageW(0x100,81,0x44E,0x449044E)"}},
      {u"04390439XYZ",
       {"PostMessageW(0x100,80,0x439,0x4390439)", "PostMessageW(0x100,81,0x439,0x4390439)"}},
      {u"", {}},
      {u"0439", {}},
      {u"04 90439", {}},
      {u"0439043G", {}},
  };
  for (const LanguageCase& c : cases) {
    testing::FakePlatform platform;
    if (c.posted.empty()) {
      EXPECT_THROW(SwitchInputLanguage(platform, 0x100, c.text), ConversionError);
    } else {
      SwitchInputLanguage(platform, 0x100, c.text);
    }
    EXPECT_EQ(platform.CallsNamed("PostMessageW"), c.posted);
  }
}

// A zero target is neither skipped nor turned into a broadcast; both messages are still posted,
// with window handle 0.
TEST(SwitchInputLanguage, WithoutATargetPostsToTheNullWindow) {
  testing::FakePlatform platform;
  SwitchInputLanguage(platform, 0, u"04390439");
  EXPECT_THAT(
      platform.CallsNamed("PostMessageW"),
      ElementsAre("PostMessageW(0x0,80,0x439,0x4390439)", "PostMessageW(0x0,81,0x439,0x4390439)"));
}

}  // namespace
}  // namespace kavolt
