/*
 * Lets the first caller in the session proceed; a later one broadcasts a message and gets false.
 */
#include "shell/single_instance.h"

namespace kavolt {

bool FirstCopyInSession(Platform& platform) {
  if (platform.CreateMutexW(kSingleInstanceMutex)) return true;
  platform.PostMessageW(kBroadcastWindow, platform.RegisterWindowMessageW(kStartedAgainMessage), 0,
                        0);
  return false;
}

}  // namespace kavolt
