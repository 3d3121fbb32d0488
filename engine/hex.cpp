#include "engine/hex.h"

namespace kavolt {

std::int32_t HexToInt(std::string_view text) {
  auto fail = [&]() -> ConversionError {
    return ConversionError("''$" + std::string(text) + "'' is not a valid integer value");
  };
  if (text.empty()) throw fail();
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = HexDigitValue(c);
    if (digit < 0) throw fail();
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) throw fail();
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace kavolt
