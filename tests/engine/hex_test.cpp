#include "engine/hex.h"

#include <gtest/gtest.h>

namespace kavolt {
namespace {

struct HexCase {
  const char* text;
  std::int32_t value;
};

TEST(HexToInt, ReadsDigitsOfEitherCase) {
  const HexCase cases[] = {
      {"0", 0},
      {"0915", 0x0915},
      {"093f", 0x093F},
      {"093F", 0x093F},
      {"aBcD", 0xABCD},
      {"7FFFFFFF", 0x7FFFFFFF},
      {"FFFFFFFF", -1},  // eight digits with the top bit set are negative
      {"80000000", INT32_MIN},
      {"000000001", 1},  // leading zeros do not count towards the width
  };
  for (const HexCase& c : cases) {
    EXPECT_EQ(HexToInt(c.text), c.value) << c.text;
  }
}

TEST(HexToInt, RejectsWithTheConversionMessage) {
  const char* rejected[] = {"", "-1", "+1", " 1", "1 ", "0x10", "12G4", "100000000", "$10"};
  for (const char* text : rejected) {
    try {
      HexToInt(text);
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const ConversionError& error) {
      EXPECT_EQ(error.what(), "''$" + std::string(text) + "'' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace kavolt
