// Initials and abbreviations typed in capitals read as each language writes its letters' names.
#include "casual/letter_names.h"

#include <gtest/gtest.h>

#include "engine/utf.h"

namespace kavolt::casual {
namespace {

TEST(LetterNames, AWordOfCapitalsReadsLetterByLetter) {
  struct Case {
    const char* language;
    const char* typed;
    const char* read;  // empty: not read letter by letter
  };
  // As each language's sentences write them.
  const Case cases[] = {
      {"ml", "M", "എം"},
      {"ml", "BJP", "ബിജെപി"},
      {"ml", "DSL", "ഡിഎസ്എൽ"},
      {"ta", "BBC", "பிபிசி"},
      {"ta", "AB", "ஏபி"},
      {"hi", "RNA", "आरएनए"},
      {"hi", "TV", "टीवी"},
      {"mr", "BBC", "बीबीसी"},
      {"bn", "ICC", "আইসিসি"},
      {"gu", "DNA", "ડીએનએ"},
      {"kn", "CBS", "ಸಿಬಿಎಸ್"},
      {"pa", "HP", "ਐਚਪੀ"},
      {"te", "T", "టి"},
      {"or", "BJD", "ବିଜେଡି"},
      {"ml", "WXYZ", "ഡബ്ല്യുഎക്സ്വൈസെഡ്"},
      // A word, not letters: any small letter, anything but a letter, or too long.
      {"ml", "m", ""},
      {"ml", "Mn", ""},
      {"ml", "mN", ""},
      {"ml", "M1", ""},
      {"ml", "M.", ""},
      {"ml", "NASAS", ""},
      {"ml", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.typed);
    const LetterNames* names = LetterNames::Of(c.language);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Read(c.typed), c.read);
  }
  EXPECT_EQ(LetterNames::Of("en"), nullptr);
  EXPECT_EQ(LetterNames::Of(""), nullptr);
}

TEST(LetterNames, EachLanguageNamesEveryLetterInItsOwnScript) {
  struct Script {
    const char* language;
    char16_t first, last;  // its Unicode block
  };
  const Script scripts[] = {
      {"hi", u'\u0900', u'\u097F'}, {"mr", u'\u0900', u'\u097F'}, {"bn", u'\u0980', u'\u09FF'},
      {"pa", u'\u0A00', u'\u0A7F'}, {"gu", u'\u0A80', u'\u0AFF'}, {"or", u'\u0B00', u'\u0B7F'},
      {"ta", u'\u0B80', u'\u0BFF'}, {"te", u'\u0C00', u'\u0C7F'}, {"kn", u'\u0C80', u'\u0CFF'},
      {"ml", u'\u0D00', u'\u0D7F'},
  };
  for (const Script& script : scripts) {
    const LetterNames* names = LetterNames::Of(script.language);
    ASSERT_NE(names, nullptr) << script.language;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::u16string name = Utf8ToUtf16(names->Read(std::string(1, letter)));
      SCOPED_TRACE(std::string(script.language) + " " + letter + ": " + Utf16ToUtf8(name));
      EXPECT_FALSE(name.empty());
      for (const char16_t c : name)
        EXPECT_TRUE(c >= script.first && c <= script.last);
    }
  }
}

}  // namespace
}  // namespace kavolt::casual
