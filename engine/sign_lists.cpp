#include "engine/sign_lists.h"

#include <algorithm>
#include <array>

namespace kavolt {
namespace {

constexpr auto kVowelSigns = std::to_array<std::string_view>({
    // Bengali
    "0981",
    "0982",
    "0983",
    "09BC",
    "09BE",
    "09BF",
    "09C0",
    "09C1",
    "09C2",
    "09C3",
    "09C4",
    "09C7",
    "09C8",
    "09CB",
    "09CC",
    "09CD",
    "09D7",
    // Gurmukhi
    "0A01",
    "0A02",
    "0A03",
    "0A3C",
    "0A3E",
    "0A3F",
    "0A40",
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
    "0903",
    "093C",
    "093E",
    "093F",
    "0940",
    "0941",
    "0942",
    "0943",
    "0944",
    "0945",
    "0946",
    "0947",
    "0948",
    "0949",
    "094A",
    "094B",
    "094C",
    "094D",
    "0951",
    "0952",
    "0953",
    "0954",
    // Kannada
    "0C82",
    "0C83",
    "0CBC",
    "0CBE",
    "0CBF",
    "0CC0",
    "0CC1",
    "0CC2",
    "0CC3",
    "0CC4",
    "0CC6",
    "0CC7",
    "0CC8",
    "0CCA",
    "0CCB",
    "0CCC",
    "0CCD",
    "0CD5",
    "0CD6",
    "0CE2",
    "0CE3",
    // Telugu
    "0C01",
    "0C02",
    "0C03",
    "0C3E",
    "0C3F",
    "0C40",
    "0C41",
    "0C42",
    "0C43",
    "0C44",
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
    "0A83",
    "0ABC",
    "0ABE",
    "0ABF",
    "0AC0",
    "0AC1",
    "0AC2",
    "0AC3",
    "0AC4",
    "0AC5",
    "0AC7",
    "0AC8",
    "0AC9",
    "0ACB",
    "0ACC",
    "0ACD",
    "0AE2",
    "0AE3",
    // Malayalam
    "0D02",
    "0D03",
    "0D3E",
    "0D3F",
    "0D40",
    "0D41",
    "0D42",
    "0D43",
    "0D46",
    "0D47",
    "0D48",
    "0D4A",
    "0D4B",
    "0D4C",
    "0D4D",
    // Tamil
    "0BBE",
    "0BBF",
    "0BC0",
    "0BC1",
    "0BC2",
    "0BC6",
    "0BC7",
    "0BC8",
    "0BCA",
    "0BCB",
    "0BCC",
    "0BCD",
});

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

constexpr char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool ContainsIgnoringCase(std::span<const std::string_view> list, std::string_view vow) {
  return std::any_of(list.begin(), list.end(), [vow](std::string_view sign) {
    return sign.size() == vow.size() &&
           std::equal(sign.begin(), sign.end(), vow.begin(),
                      [](char a, char b) { return Upper(a) == Upper(b); });
  });
}

}  // namespace

std::span<const std::string_view> VowelSigns() {
  return kVowelSigns;
}
std::span<const std::string_view> VowelSigns1() {
  return kVowelSigns1;
}

bool vowelhas(std::string_view vow) {
  return ContainsIgnoringCase(kVowelSigns, vow);
}
bool vowelhas1(std::string_view vow) {
  return ContainsIgnoringCase(kVowelSigns1, vow);
}

}  // namespace kavolt
