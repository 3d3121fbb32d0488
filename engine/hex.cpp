/*
 * Converts hexadecimal text to a 32-bit integer and UTF-16 text to hexadecimal groups.
 */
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
    // Checked after each digit, so value stays below 2^36 and the 64-bit product cannot overflow,
    // however long the text.
    if (value > 0xFFFFFFFFu) throw fail();
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::string HexGroups(std::u16string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string groups;
  groups.reserve(4 * text.size());
  for (const char16_t unit : text) {
    // Highest four bits first, leading zeros kept: 0x093F gives 093F.
    for (int shift = 12; shift >= 0; shift -= 4)
      groups += kDigits[(unit >> shift) & 0xF];
  }
  return groups;
}

}  // namespace kavolt
