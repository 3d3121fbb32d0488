// One copy of the program per user session: two would each install the hooks and take them
// from each other, and type every letter twice. A second start tells the first, which shows
// its keyboard picture so the user sees it is running, and ends.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace kavolt {

// "Local\" keeps the name to the user's session.
inline constexpr std::u16string_view kSingleInstanceMutex = u"Local\\Kavolt Writer";
// Broadcast by a second start; the first copy's main form answers it.
inline constexpr std::u16string_view kStartedAgainMessage = u"Kavolt Writer: started again";
inline constexpr WindowHandle kBroadcastWindow = 0xFFFF;  // HWND_BROADCAST

// True for the first copy in the session. A later copy has told the first and is to end.
bool FirstCopyInSession(Platform& platform);

}  // namespace kavolt
