/*
 * Maps the platform's id, major and minor numbers to one small code; a failed query or an unlisted
 * combination gives 0.
 */
#include "shell/windows_version.h"

namespace kavolt {
namespace {

constexpr std::uint32_t kWin32Windows = 1;
constexpr std::uint32_t kWin32Nt = 2;

}  // namespace

int GetWindowsVersionCode(SystemInfo& platform) {
  const std::optional<OsVersion> version = platform.GetVersionExW();
  if (!version) return 0;
  const auto [id, major, minor, service_pack] = *version;
  if (id == kWin32Windows) {
    if (major == 4 && minor == 0) return 1;
    // The service-pack text " A" gives 3; an empty or one-character text gives 2, the size test
    // keeping index 1 in range.
    if (major == 4 && minor == 10)
      return service_pack.size() >= 2 && service_pack[1] == u'A' ? 3 : 2;
    if (major == 4 && minor == 90) return 5;
    return 0;
  }
  if (id == kWin32Nt) {
    if (major <= 4) return 4;
    if (major == 5 && minor == 0) return 6;
    if (major == 5 && minor == 1) return 7;
    if (major == 6) return 8;
  }
  return 0;
}

}  // namespace kavolt
