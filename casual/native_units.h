// A native word cut into the units that people spell with Latin letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavolt::casual {

// The word's units (UTF-8): one code point each, except that a nukta, a virama or a
// zero-width joiner or non-joiner stays with what comes before it, since people spell the two
// as one sound.
// Invalid UTF-8 yields no units.
std::vector<std::string> NativeUnits(std::string_view word);

}  // namespace kavolt::casual
