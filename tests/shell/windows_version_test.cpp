/*
 * Feeds GetWindowsVersionCode one version at a time through the fake platform and compares the
 * code it returns with a fixed table.
 */
#include "shell/windows_version.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

// A version of nullopt makes the fake's version query fail. The expected code is then 0, the same
// as for a version outside the table.
struct VersionCase {
  std::optional<OsVersion> version;
  int code;
};

// The trailing text decides only some rows: 1/4.10 gives 3 with " A " but 2 with " B" or no text,
// while 6.1 gives 8 despite its service pack. The platform id counts too, as 6.1 under id 3 gives
// 0.
TEST(GetWindowsVersionCode, MapsEveryReleaseOfTheTable) {
  const VersionCase cases[] = {
      {std::nullopt, 0},
      {OsVersion{1, 4, 0, u""}, 1},
      {OsVersion{1, 4, 10, u" A "}, 3},
      {OsVersion{1, 4, 10, u" B"}, 2},
      {OsVersion{1, 4, 10, u""}, 2},
      {OsVersion{1, 4, 90, u""}, 5},
      {OsVersion{1, 5, 0, u""}, 0},
      {OsVersion{2, 3, 51, u""}, 4},
      {OsVersion{2, 4, 0, u""}, 4},
      {OsVersion{2, 5, 0, u""}, 6},
      {OsVersion{2, 5, 1, u"Service Pack 3"}, 7},
      {OsVersion{2, 5, 2, u""}, 0},
      {OsVersion{2, 6, 0, u""}, 8},
      {OsVersion{2, 6, 1, u"Service Pack 1"}, 8},
      {OsVersion{2, 6, 2, u""}, 8},
      {OsVersion{2, 10, 0, u""}, 0},
      {OsVersion{3, 6, 1, u""}, 0},
  };
  for (const VersionCase& c : cases) {
    testing::FakePlatform platform;
    platform.SetVersion(c.version);
    EXPECT_EQ(GetWindowsVersionCode(platform), c.code)
        << (c.version
                ? std::to_string(c.version->platform_id) + " " + std::to_string(c.version->major) +
                      "." + std::to_string(c.version->minor)
                : "failed");
  }
}

}  // namespace
}  // namespace kavolt
