#include "casual/native_units.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kavolt::casual {
namespace {

// The nuktas and viramas of the scripts we type, and the two zero-width joiners: a consonant
// with its virama is one sound, spelled with one consonant's letters.
constexpr std::array<char32_t, 18> kJoinsPrevious = {
    0x093C, 0x09BC, 0x0A3C, 0x0ABC, 0x0B3C, 0x0C3C, 0x0CBC, 0x094D, 0x09CD,
    0x0A4D, 0x0ACD, 0x0B4D, 0x0BCD, 0x0C4D, 0x0CCD, 0x0D4D, 0x200C, 0x200D};

// The viramas of the scripts we type.
constexpr std::string_view kViramas[] = {"\u094D", "\u09CD", "\u0A4D", "\u0ACD", "\u0B4D",
                                         "\u0BCD", "\u0C4D", "\u0CCD", "\u0D4D"};

// The length of the UTF-8 sequence at text[pos] and its code point; 0 when it is invalid.
std::size_t DecodeAt(std::string_view text, std::size_t pos, char32_t& code_point) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return length;
}

}  // namespace

std::vector<std::string> NativeUnits(std::string_view word) {
  std::vector<std::string> units;
  std::size_t pos = 0;
  while (pos < word.size()) {
    char32_t code_point = 0;
    const std::size_t length = DecodeAt(word, pos, code_point);
    if (length == 0) return {};
    const bool joins =
        std::find(kJoinsPrevious.begin(), kJoinsPrevious.end(), code_point) != kJoinsPrevious.end();
    if (joins && !units.empty()) {
      units.back() += word.substr(pos, length);
    } else {
      units.emplace_back(word.substr(pos, length));
    }
    pos += length;
  }
  return units;
}

bool EndsInVirama(std::string_view unit) {
  return std::any_of(std::begin(kViramas), std::end(kViramas),
                     [&](std::string_view virama) { return unit.ends_with(virama); });
}

namespace {

// Where in its script's block the code point of the unit's UTF-8 at pos stands (the blocks
// U+0900 to U+0D7F, of 128 each); -1 outside them.
int PlaceInBlock(std::string_view unit, std::size_t pos) {
  char32_t code_point = 0;
  if (pos >= unit.size() || DecodeAt(unit, pos, code_point) != 3) return -1;
  if (code_point < 0x0900 || code_point > 0x0D7F) return -1;
  return static_cast<int>(code_point & 0x7F);
}
bool IsVowelSignPlace(int place) { return place >= 0x3E && place <= 0x4C; }

}  // namespace

bool NeedsAConsonant(std::string_view unit) {
  constexpr int kCandraE = 0x45;
  const int place = unit.size() == 3 ? PlaceInBlock(unit, 0) : -1;
  return IsVowelSignPlace(place) && place != kCandraE;
}

bool EndsInSign(std::string_view unit) {
  if (unit.size() < 3) return false;
  const int place = PlaceInBlock(unit, unit.size() - 3);
  return IsVowelSignPlace(place) || (place >= 0x01 && place <= 0x03);
}

bool EndsInNasalSign(std::string_view word) {
  if (word.size() < 3) return false;
  constexpr std::string_view kTippi = "\u0A70";
  const int place = PlaceInBlock(word, word.size() - 3);
  return place == 0x01 || place == 0x02 || word.ends_with(kTippi);
}

std::string_view SpelledAs(std::string_view unit) {
  for (const std::string_view joiner : kJoiners) {
    if (!unit.ends_with(joiner)) continue;
    const std::string_view spelled = unit.substr(0, unit.size() - joiner.size());
    return EndsInVirama(spelled) ? spelled : std::string_view();
  }
  return {};
}

std::string WithoutJoiners(std::string_view word) {
  const std::vector<std::string> units = NativeUnits(word);
  if (units.empty()) return std::string(word);
  std::string without;
  for (const std::string& unit : units) {
    const std::string_view spelled_as = SpelledAs(unit);
    without += spelled_as.empty() ? std::string_view(unit) : spelled_as;
  }
  return without;
}

}  // namespace kavolt::casual
