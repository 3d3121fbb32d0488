// The names a keymap gives of other files (its keyboard picture, its casual-typing model) are
// bare file names in one of the program's own folders. A folder, a drive, a share or a device
// in one would lead Windows elsewhere: to another folder, or to a host on the network, which it
// signs in to with the user's credentials and may wait on.
#pragma once

#include <string>
#include <string_view>

namespace kavolt {

// Why name is not a bare file name ("it names a folder", ...); empty when it is one.
std::string WhyNotBareFileName(std::u16string_view name);

}  // namespace kavolt
