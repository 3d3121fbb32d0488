#include "engine/sign_lists.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/grapheme.h"

namespace kavolt {
namespace {

TEST(SignLists, HoldTheirCodePointsOnceEachAndTheSecondIsPartOfTheFirst) {
  const std::set<std::string_view> first(VowelSigns().begin(), VowelSigns().end());
  const std::set<std::string_view> second(VowelSigns1().begin(), VowelSigns1().end());
  EXPECT_EQ(VowelSigns().size(), 203u);
  EXPECT_EQ(first.size(), 203u);
  EXPECT_EQ(VowelSigns1().size(), 76u);
  EXPECT_EQ(second.size(), 76u);
  for (std::string_view sign : second)
    EXPECT_TRUE(first.count(sign)) << sign;
}

// The browsers of the first list move and delete by Unicode's grapheme clusters: a sign missing
// from it made erasing take the letter before it too (all of Odia's vowel signs were missing).
TEST(SignLists, TheFirstHoldsEverySignUnicodeJoinsInTheIndianScripts) {
  for (char16_t c = 0x0900; c <= 0x0D7F; ++c) {
    char group[5];
    std::snprintf(group, sizeof group, "%04X", static_cast<unsigned>(c));
    EXPECT_EQ(vowelhas(group), JoinsClusterBefore(c)) << group;
  }
}

struct MembershipCase {
  const char* group;
  bool in_first;
  bool in_second;
};

TEST(SignLists, MembershipIgnoresLetterCaseOnly) {
  const MembershipCase cases[] = {
      {"093F", true, false},   {"093f", true, false},  {"0941", true, true},
      {"094d", true, true},    {"0BCD", true, true},   {"0D3F", true, false},
      {"0915", false, false},  {"200C", false, false}, {"93F", false, false},
      {"093F ", false, false}, {"", false, false},
  };
  for (const MembershipCase& c : cases) {
    EXPECT_EQ(vowelhas(c.group), c.in_first) << c.group;
    EXPECT_EQ(vowelhas1(c.group), c.in_second) << c.group;
  }
}

}  // namespace
}  // namespace kavolt
