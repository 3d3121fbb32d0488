// Windows' wide strings are UTF-16, as the portable code's text is.
#pragma once

#include <string>
#include <string_view>

namespace kavolt::win32 {

inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace kavolt::win32
