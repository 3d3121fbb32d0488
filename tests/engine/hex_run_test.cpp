#include "engine/hex_run.h"

#include <gtest/gtest.h>

#include <string>

namespace kavolt {
namespace {

// A run of n groups, each different, so that a part copied from the wrong place shows.
std::string Groups(int n, int first = 0) {
  std::string run;
  for (int i = 0; i < n; ++i) {
    const std::string digits = std::to_string(1000 + first + i);
    run += digits;
  }
  return run;
}

// Across the inline room's edge, each way: a run is what was put in, whatever held it before.
TEST(HexRunTest, KeepsItsTextAcrossTheInlineRoomsEdge) {
  const int edge = static_cast<int>(HexRun::kInline / 4);
  for (const int before : {0, 1, edge, edge + 1, 50}) {
    for (const int after : {0, 1, edge - 1, edge, edge + 1, 50}) {
      SCOPED_TRACE(std::to_string(before) + " groups, then " + std::to_string(after));
      HexRun run(Groups(before));
      run = Groups(after, 100);
      EXPECT_EQ(run, Groups(after, 100));
      const HexRun copy = run;
      EXPECT_EQ(copy, Groups(after, 100));

      HexRun grown(Groups(before));
      grown += Groups(after, 100);
      EXPECT_EQ(grown, Groups(before) + Groups(after, 100));

      HexRun other(Groups(before));
      other.swap(run);
      EXPECT_EQ(run, Groups(before));
      EXPECT_EQ(other, Groups(after, 100));
      run.clear();
      EXPECT_TRUE(run.empty());
      run += Groups(after, 200);
      EXPECT_EQ(run, Groups(after, 200));
    }
  }
}

}  // namespace
}  // namespace kavolt
