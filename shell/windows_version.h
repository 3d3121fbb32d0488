// Which Windows the program runs on, as the regional set-up asks it.
#pragma once

#include "platform/platform.h"

namespace kavolt {

// 0 unknown, 1 95, 2 98, 3 98 SE, 4 NT 4 and older, 5 Me, 6 2000, 7 XP, 8 NT 6.x.
int GetWindowsVersionCode(SystemInfo& platform);

}  // namespace kavolt
