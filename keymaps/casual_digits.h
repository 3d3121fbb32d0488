// The digits a casual layout types: the ones its language's text writes today, unless the user
// chose (the Digits preference). ITRANS and the other layouts type the digits their files give.
#pragma once

#include <optional>
#include <string_view>

#include "keymaps/keymap_file.h"

namespace kavolt {

enum class Digits { Native, Western };

// The digits a language's text mostly writes ("hi"): Western where nothing else is known.
Digits DigitsWrittenIn(std::string_view casual_language);

// Makes a casual layout's digit keys type the digits chosen (none: its language's): Western
// digits type themselves, native ones what the file gives. Other layouts stay as they are.
void UseDigits(LoadedKeymap& keymap, std::optional<Digits> chosen);

}  // namespace kavolt
