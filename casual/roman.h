// A romanized word as the model reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavolt::casual {

// The longest romanized word that is ranked or remembered.
inline constexpr std::size_t kMaxWordLetters = 64;

// The word's letters in lower case; empty unless it is 1 to kMaxWordLetters ASCII letters.
inline std::string LowerLetters(std::string_view roman) {
  if (roman.size() > kMaxWordLetters) return {};
  std::string letters;
  for (const char c : roman) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
    letters += static_cast<char>(c | 0x20);
  }
  return letters;
}

// letters with every from (not empty) in them written to.
inline std::string Respelled(std::string_view letters, std::string_view from, std::string_view to) {
  std::string respelled;
  for (std::size_t at = 0; at < letters.size();) {
    if (letters.substr(at).starts_with(from)) {
      respelled += to;
      at += from.size();
    } else {
      respelled += letters[at++];
    }
  }
  return respelled;
}

// The letters as the model spells them: x is searched as the ks it sounds.
inline std::string SearchedLetters(std::string_view letters) {
  return Respelled(letters, "x", "ks");
}

}  // namespace kavolt::casual
