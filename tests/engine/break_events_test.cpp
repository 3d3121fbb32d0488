#include "engine/break_events.h"

#include <gtest/gtest.h>

#include <set>

namespace kavolt {
namespace {

TEST(BreakKeys, AreExactlyTheNavigationEditingAndFunctionKeys) {
  const std::set<int> expected = {8,   9,   19,  27,  33,  34,  35,  36,  37,  38,
                                  39,  40,  44,  46,  112, 113, 114, 115, 116, 117,
                                  118, 119, 120, 121, 122, 123, 145, 166, 167, 255};
  for (int key = 0; key <= 300; ++key) {
    EXPECT_EQ(IsBreakKey(key), expected.count(key) == 1) << "virtual key " << key;
  }
}

TEST(BreakMouseEvents, AreButtonPressesDoubleClicksAndTheWheel) {
  const std::set<int> expected = {0x0201, 0x00A1, 0x0204, 0x00A4, 0x0207, 0x00A7,
                                  0x0203, 0x00A3, 0x0206, 0x00A6, 0x0209, 0x020A};
  // Moves, releases, the non-client middle double click and horizontal wheel do not break.
  for (int message = 0; message <= 0x020E; ++message) {
    EXPECT_EQ(IsBreakMouseEvent(message), expected.count(message) == 1) << std::hex << message;
  }
}

}  // namespace
}  // namespace kavolt
