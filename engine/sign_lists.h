// The combining vowel signs and marks after which the browser windows' Left and Delete take the
// letter before them too, so that letter has to be typed again. Held as the 4-hex-digit groups
// the output uses; membership ignores letter case.
#pragma once

#include <span>
#include <string_view>

namespace kavolt {

// The list of the browsers that erase by Unicode's grapheme clusters: every sign Unicode joins to
// the letter before it in the scripts from Devanagari to Malayalam (203 code points), made from
// the grapheme table that tools/unicode/make_grapheme_table.py writes.
std::span<const std::string_view> VowelSigns();
// The list of the browser with a rule of its own: 76 code points, all of them also in the first
// list.
std::span<const std::string_view> VowelSigns1();

// Membership of one group in VowelSigns() / VowelSigns1(), ignoring letter case.
bool vowelhas(std::string_view vow);
bool vowelhas1(std::string_view vow);

}  // namespace kavolt
