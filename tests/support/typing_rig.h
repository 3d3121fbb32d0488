// The typing rig over the recording fake platform, for tests that check the calls and
// keystrokes as well as the text.
#pragma once

#include "simulation/typing_rig.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {

using TypingRig = TypingRigOn<FakePlatform>;

}  // namespace kavolt::testing
