/*
 * Checks that FirstCopyInSession grants the claim once per platform: the first call succeeds
 * without posting a message, the second is refused.
 */
#include "shell/single_instance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using ::testing::IsEmpty;

TEST(SingleInstance, TheFirstCopyInASessionClaimsIt) {
  testing::FakePlatform platform;
  EXPECT_TRUE(FirstCopyInSession(platform));
  EXPECT_THAT(platform.CallsNamed("PostMessageW"), IsEmpty());
  EXPECT_FALSE(FirstCopyInSession(platform));
}

}  // namespace
}  // namespace kavolt
