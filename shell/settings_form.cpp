/*
 * Turns a hot key into the settings field's text and back, where reading gives a key, no key, or a
 * message for the user.
 */
#include "shell/settings_form.h"

#include <algorithm>
#include <cctype>

namespace kavolt {

std::string HotKeyFieldText(const std::optional<HotKey>& key) {
  return key ? HotKeyText(*key) : std::string();
}

HotKeyField ReadHotKeyField(std::string_view text) {
  // People write "Ctrl + Alt + K" as often as "Ctrl+Alt+K"; no key's name holds a space.
  std::string compact;
  // The cast is needed: isspace is undefined for a negative char, which a non-ASCII byte can be.
  std::ranges::copy_if(text, std::back_inserter(compact),
                       [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
  if (MeansNoHotKey(compact)) return {};
  if (std::optional<HotKey> key = ParseHotKey(compact)) return {key, {}};
  // The message quotes the text as typed, not the compacted copy.
  return {std::nullopt,
          "The hot key \"" + std::string(text) +
              "\" cannot be used. Write modifiers and one key joined by +, such as "
              "Ctrl+Alt+Shift+K; the key needs Ctrl, Alt or Win with it, so that it is never "
              "typed by accident. Leave the field empty for no hot key."};
}

}  // namespace kavolt
