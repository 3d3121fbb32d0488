/*
 * Checks the conversions between UTF-16 and UTF-8 against fixed tables. Well-formed text must
 * match in both directions, but bad input is treated differently on each side. A lone surrogate in
 * UTF-16 becomes U+FFFD in the output, while malformed UTF-8 throws Utf8Error, whose message gives
 * the one-based position where the bad sequence starts.
 */
#include "engine/utf.h"

#include <gtest/gtest.h>

namespace kavolt {
namespace {

struct UtfCase {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

// Every width of UTF-8, in the scripts typed here and beyond the basic plane.
TEST(Utf, ConvertsEveryWidthBothWays) {
  // Some literals are split because a hex escape takes every hex digit after it: \x95 followed
  // directly by b would be read as one escape.
  const UtfCase cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"namaste, 5:30!", "namaste, 5:30!"},
      {"two bytes", u"\u00e9\u07ff", "\xc3\xa9\xdf\xbf"},
      {"Devanagari", u"\u0928\u092e\u0938\u094d\u0924\u0947", "नमस्ते"},
      {"mixed", u"a\u0915b",
       "a\xe0\xa4\x95"
       "b"},
      {"a surrogate pair", u"x\U0001F600y", "x\xf0\x9f\x98\x80y"},
      {"the highest", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
  };
  for (const UtfCase& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
  }
}

TEST(Utf, WritesTheReplacementCharacterForALoneSurrogate) {
  const UtfCase cases[] = {
      {"a high one at the end", u"a\xD83D", "a\xef\xbf\xbd"},
      {"a high one before a letter",
       u"\xD83D"
       u"a",
       "\xef\xbf\xbd"
       "a"},
      {"a low one alone", u"\xDE00", "\xef\xbf\xbd"},
      {"two low ones", u"\xDE00\xDE00", "\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const UtfCase& c : cases)
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
}

TEST(Utf, RejectsMalformedUtf8NamingTheByte) {
  // The position is that of the sequence's first byte, not of the byte that proves it wrong: after
  // k, the sequence F4 90 80 80 is reported at byte 2.
  const std::pair<const char*, const char*> cases[] = {
      {"ab\x80", "byte 3"},             // a continuation byte alone
      {"\xe0\xa4", "byte 1"},           // cut short
      {"\xc0\xaf", "byte 1"},           // overlong
      {"\xed\xa0\x80", "byte 1"},       // a surrogate
      {"k\xf4\x90\x80\x80", "byte 2"},  // beyond U+10FFFF
  };
  for (const auto& [text, where] : cases) {
    try {
      Utf8ToUtf16(text);
      ADD_FAILURE() << "accepted " << where;
    } catch (const Utf8Error& error) {
      EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace kavolt
