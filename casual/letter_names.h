// How a language's text writes the English names of the Latin letters, as it does for the
// initials and abbreviations people type in capitals: "M.N." എം.എൻ., "BJP" ബിജെപി in Malayalam.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavolt::casual {

class LetterNames {
 public:
  // The longest word of capitals read letter by letter: longer ones (NASA's five letters and
  // more) are as often typed for a word as for its letters, and reading them letter by letter
  // wrote no language's sentences better.
  static constexpr std::size_t kMaxLetters = 4;

  // The names as the language with this code ("ml") writes them; null for a language without.
  static const LetterNames* Of(std::string_view language);

  // The word read letter by letter, the names joined (UTF-8); empty unless it is 1 to
  // kMaxLetters capital ASCII letters.
  std::string Read(std::string_view typed) const;

  explicit LetterNames(std::string_view names_a_to_z);

 private:
  std::array<std::string_view, 26> names_{};
};

}  // namespace kavolt::casual
