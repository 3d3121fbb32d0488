/*
 * Turns the text of a hot key into modifier flags and a virtual key, and back again. Both
 * directions go through the same two tables, so a name added there is parsed and printed alike.
 * Parsing cuts the text at each plus sign, tries a part first as a modifier and then as a key, and
 * gives nothing as soon as a part is neither. Printing follows the order of the modifier table,
 * whatever order the user typed.
 */
#include "keymaps/hot_key.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace kavolt {
namespace {

constexpr std::array<std::pair<std::string_view, unsigned>, 4> kModifiers{{
    {"Ctrl", HotKey::kControl},
    {"Alt", HotKey::kAlt},
    {"Shift", HotKey::kShift},
    {"Win", HotKey::kWin},
}};

// The keys with names, beside the letters, the digits and F1 to F24.
constexpr std::array<std::pair<std::string_view, unsigned>, 10> kNamedKeys{{
    {"Space", 0x20},
    {"PageUp", 0x21},
    {"PageDown", 0x22},
    {"End", 0x23},
    {"Home", 0x24},
    {"Insert", 0x2D},
    {"Delete", 0x2E},
    {"Pause", 0x13},
    {"ScrollLock", 0x91},
    {"Tab", 0x09},
}};

bool SameNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

std::optional<unsigned> KeyNamed(std::string_view name) {
  // A letter or digit has its upper-case ASCII code as virtual key, so "k" gives 'K'. A lone "F"
  // is taken here as the letter.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(name[0])));
  // No name in kNamedKeys starts with F, so giving up inside this branch loses none. "F5" gives
  // 0x70 + 4 = 0x74; "F0" and "F25" are refused.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int number = 0;
    for (char c : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      number = number * 10 + (c - '0');
      // Tested after each digit, so a long run of digits cannot overflow number.
      if (number > 24) return std::nullopt;
    }
    if (number >= 1) return 0x70 + static_cast<unsigned>(number - 1);
    return std::nullopt;
  }
  for (const auto& [key_name, key] : kNamedKeys) {
    if (SameNoCase(key_name, name)) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<HotKey> ParseHotKey(std::string_view text) {
  HotKey key;
  bool have_key = false;
  while (!text.empty()) {
    const std::size_t plus = text.find('+');
    const std::string_view part = text.substr(0, plus);
    text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
    if (plus != std::string_view::npos && text.empty()) return std::nullopt;  // "Ctrl+"
    if (have_key) return std::nullopt;                                        // the key comes last
    bool modifier = false;
    for (const auto& [name, flag] : kModifiers) {
      if (!SameNoCase(name, part)) continue;
      // A modifier given twice, as in "Ctrl+Ctrl+K", is refused.
      if (key.modifiers & flag) return std::nullopt;
      key.modifiers |= flag;
      modifier = true;
    }
    if (modifier) continue;
    const std::optional<unsigned> virtual_key = KeyNamed(part);
    if (!virtual_key) return std::nullopt;
    key.virtual_key = *virtual_key;
    have_key = true;
  }
  // With Shift masked out, zero means no modifier or Shift alone: 4 & ~4 is 0.
  const bool typed_alone = (key.modifiers & ~HotKey::kShift) == 0;
  if (!have_key || typed_alone) return std::nullopt;
  return key;
}

std::string HotKeyText(const HotKey& key) {
  std::string text;
  for (const auto& [name, flag] : kModifiers) {
    if (key.modifiers & flag) text += std::string(name) + "+";
  }
  const unsigned vk = key.virtual_key;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return text + static_cast<char>(vk);
  if (vk >= 0x70 && vk <= 0x87) return text + "F" + std::to_string(vk - 0x70 + 1);
  for (const auto& [name, named] : kNamedKeys) {
    if (named == vk) return text + std::string(name);
  }
  // ParseHotKey does not read "?" back.
  return text + "?";
}

}  // namespace kavolt
