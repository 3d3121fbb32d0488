/*
 * Tells which Indic signs are erased together with their letter, by two separate routes. The full
 * list and its membership test share one predicate, a script range combined with the grapheme
 * table, so they agree although the test decodes its group and never searches the list. The
 * shorter list is fixed text, and its test compares characters against it.
 */
#include "engine/sign_lists.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/grapheme.h"
#include "engine/hex.h"
#include "engine/utf.h"

namespace kavolt {
namespace {

constexpr auto kVowelSigns1 = std::to_array<std::string_view>({
    // Bengali
    "0981",
    "09BC",
    "09BE",
    "09C1",
    "09C2",
    "09C3",
    "09C4",
    "09CD",
    "09D7",
    // Gurmukhi
    "0A01",
    "0A02",
    "0A3C",
    "0A41",
    "0A42",
    "0A47",
    "0A48",
    "0A4B",
    "0A4C",
    "0A4D",
    // Devanagari
    "0901",
    "0902",
    "093C",
    "0941",
    "0942",
    "0943",
    "0944",
    "0945",
    "0946",
    "0947",
    "0948",
    "094D",
    "0951",
    "0952",
    "0953",
    "0954",
    // Kannada
    "0CBC",
    "0CBF",
    "0CC2",
    "0CC6",
    "0CCC",
    "0CCD",
    "0CD5",
    "0CD6",
    "0CE2",
    "0CE3",
    // Telugu
    "0C3E",
    "0C3F",
    "0C40",
    "0C46",
    "0C47",
    "0C48",
    "0C4A",
    "0C4B",
    "0C4C",
    "0C4D",
    // Gujarati
    "0A81",
    "0A82",
    "0ABC",
    "0AC1",
    "0AC2",
    "0AC3",
    "0AC4",
    "0AC5",
    "0AC7",
    "0AC8",
    "0ACD",
    "0AE2",
    "0AE3",
    // Malayalam
    "0D3E",
    "0D41",
    "0D42",
    "0D43",
    "0D4D",
    // Tamil
    "0BBE",
    "0BC0",
    "0BCD",
});

bool ContainsIgnoringCase(std::span<const std::string_view> list, std::string_view vow) {
  return std::any_of(list.begin(), list.end(), [vow](std::string_view sign) {
    // The lengths must match first: std::equal reads vow for as many characters as sign has, and
    // would run past the end of a shorter one.
    return sign.size() == vow.size() &&
           std::equal(sign.begin(), sign.end(), vow.begin(),
                      [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
  });
}

// The code point of a group of four hex digits in either letter case, or none.
std::optional<char16_t> GroupCode(std::string_view group) {
  if (group.size() != 4) return std::nullopt;
  unsigned code = 0;
  for (const char c : group) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Each digit shifts the earlier ones up by four bits: "094D" goes 0, 0x9, 0x94, 0x94D. Four
    // digits reach at most 0xFFFF, so the narrowing below loses nothing.
    code = code * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<char16_t>(code);
}

// The scripts from Devanagari to Malayalam.
constexpr char16_t kFirstIndic = 0x0900;
constexpr char16_t kLastIndic = 0x0D7F;

// The range test keeps out joining marks of other scripts, such as the accent U+0301.
bool IsIndicJoiningSign(char16_t c) {
  return c >= kFirstIndic && c <= kLastIndic && JoinsClusterBefore(c);
}

}  // namespace

std::span<const std::string_view> VowelSigns() {
  // Made once from Unicode's table, as the output writes them.
  static const std::vector<std::string> groups = [] {
    std::vector<std::string> made;
    for (char16_t c = kFirstIndic; c <= kLastIndic; ++c)
      if (IsIndicJoiningSign(c)) made.push_back(HexGroups(std::u16string_view(&c, 1)));
    return made;
  }();
  // The views point into groups, which therefore has to be built first and stay unchanged.
  static const std::vector<std::string_view> views(groups.begin(), groups.end());
  return views;
}
std::span<const std::string_view> VowelSigns1() { return kVowelSigns1; }

bool vowelhas(std::string_view vow) {
  // Decoding makes "094d" and "094D" the same code; a malformed group yields none and so is no
  // member.
  const std::optional<char16_t> code = GroupCode(vow);
  return code && IsIndicJoiningSign(*code);
}
bool vowelhas1(std::string_view vow) { return ContainsIgnoringCase(kVowelSigns1, vow); }

}  // namespace kavolt
