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

// The code unit of the output group (four hex digits) at group, read without the general
// parse's cost: it runs for every character typed. Throws as HexToInt does for one that is not
// hexadecimal.
inline std::uint16_t ReadGroup(const char* group) {
  const auto digit = [group](int i) {
    return static_cast<int>(kHexDigitValues[static_cast<unsigned char>(group[i])]);
  };
  const int d0 = digit(0), d1 = digit(1), d2 = digit(2), d3 = digit(3);
  // A bad digit is -1, which sets the sign bit of the four or'ed together.
  if ((d0 | d1 | d2 | d3) < 0) return static_cast<std::uint16_t>(HexToInt({group, 4}));  // throws
  return static_cast<std::uint16_t>((d0 << 12) | (d1 << 8) | (d2 << 4) | d3);
}

}  // namespace kavolt
