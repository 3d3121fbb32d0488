// Hexadecimal texts as the keymap files and the engine's output groups write them.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavolt {

// Raised when a text is not a hexadecimal integer.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads 1 to 8 hex digits (no sign, no spaces) as a 32-bit integer; eight digits with the top
// bit set give a negative value. Throws ConversionError("''$<text>'' is not a valid integer
// value") for an empty text, any other character or a value beyond 32 bits.
std::int32_t HexToInt(std::string_view text);

// The text as the engine's output groups: four upper-case hex digits per UTF-16 code unit.
std::string HexGroups(std::u16string_view text);

// The value of one hex digit, or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// HexDigitValue of every byte, made once: ReadGroup reads four digits of every character typed.
inline constexpr auto kHexDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  for (int c = 0; c < 256; ++c)
    values[static_cast<std::size_t>(c)] =
        static_cast<std::int8_t>(HexDigitValue(static_cast<char>(c)));
  return values;
}();

// The code unit of one output group (four hex digits), read without the general parse's cost:
// it runs for every character typed. Throws as HexToInt does for one that is not hexadecimal.
inline std::uint16_t ReadGroup(std::string_view group) {
  int value = 0;
  int any_bad = 0;
  for (const char c : group) {
    const int digit = kHexDigitValues[static_cast<unsigned char>(c)];
    any_bad |= digit;
    value = value * 16 + digit;
  }
  // A bad digit is -1, which sets the sign bit of any_bad.
  if (any_bad < 0) return static_cast<std::uint16_t>(HexToInt(group));  // throws
  return static_cast<std::uint16_t>(value);
}

}  // namespace kavolt
