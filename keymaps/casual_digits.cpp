#include "keymaps/casual_digits.h"

#include <string>

namespace kavolt {
namespace {

struct LanguageDigits {
  std::string_view language;
  Digits digits;
};
// The share of Western digits among all digits of each language's Wikipedia text (Dakshina's):
// Bengali 0.7%, Marathi 4.6%; Hindi 68%, Gujarati 54%, Kannada 51%, Punjabi 98%, Malayalam,
// Tamil and Telugu over 99%. Odia's everyday sentences write native ones.
constexpr LanguageDigits kDigitsWritten[] = {
    {"bn", Digits::Native},  {"mr", Digits::Native},  {"or", Digits::Native},
    {"hi", Digits::Western}, {"gu", Digits::Western}, {"kn", Digits::Western},
    {"pa", Digits::Western}, {"ml", Digits::Western}, {"ta", Digits::Western},
    {"te", Digits::Western},
};

}  // namespace

Digits DigitsWrittenIn(std::string_view casual_language) {
  for (const LanguageDigits& row : kDigitsWritten) {
    if (row.language == casual_language) return row.digits;
  }
  return Digits::Western;
}

void UseDigits(LoadedKeymap& keymap, std::optional<Digits> chosen) {
  if (!keymap.casual) return;
  if (chosen.value_or(DigitsWrittenIn(keymap.casual_language)) == Digits::Native) return;
  KeymapTable& table = keymap.table;
  for (int i = 1; i <= table.EntryCount(); ++i) {
    const std::u16string& input = table.InputRow(i);
    if (input.size() == 1 && input[0] >= u'0' && input[0] <= u'9')
      table.SetOutputRow(i, "003" + std::string(1, static_cast<char>(input[0])));
  }
}

}  // namespace kavolt
