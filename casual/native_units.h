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

// The zero-width non-joiner and joiner, which a word may write after a virama (ಆಫ್‌,
// ಸಿಸ್ಟಮ್‌ನ): they change how the letters are drawn, not the sound, and no one
// types a letter for them.
inline constexpr std::string_view kJoiners[] = {"\u200C", "\u200D"};

// Whether the unit ends in a virama.
bool EndsInVirama(std::string_view unit);
// Whether the unit is a vowel sign that only a consonant may carry (ा, ি, ು): any but the
// candra e, which also follows an aa sign to write an English o (माॅरिशस, डाॅ).
bool NeedsAConsonant(std::string_view unit);
// Whether the unit ends in a vowel sign or in a candrabindu, an anusvara or a visarga, after
// which no vowel sign is written (कीा, कंा).
bool EndsInSign(std::string_view unit);

// Whether the word ends in a candrabindu or an anusvara (Gurmukhi's tippi too): a nasal vowel,
// which people often type without its n ("hai" हैं, "hata" હતાં).
bool EndsInNasalSign(std::string_view word);

// The unit that a unit with a joiner after its virama is spelled as: itself without the
// joiner. Empty for any other unit.
std::string_view SpelledAs(std::string_view unit);

// The word without the joiners after its viramas: the same for both ways of writing it.
std::string WithoutJoiners(std::string_view word);

}  // namespace kavolt::casual
