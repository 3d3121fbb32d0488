/*
 * Turns a word list into the key events that type it: the first column of each line becomes text,
 * and each character with a key on the US layout becomes a press and a release.
 */
#include "bench/per_key_stream.h"

#include <fstream>

#include "simulation/us_layout.h"

namespace kavolt::bench {

std::vector<KeyEvent> EventsFor(const std::string& text) {
  std::vector<KeyEvent> events;
  auto add = [&events](std::uint16_t key, bool down, bool shift_held) {
    KeyEvent event;
    event.shift_held = shift_held;
    event.states.KeyDown = down;
    event.states.KeyRepeated = down;
    event.states.ShiftDown = shift_held;
    event.states.KeyInfo.vkCode = key;
    event.names.KeyChar = UsCharForKey(key, shift_held, false, false, false);
    events.push_back(event);
  };
  for (char c : text) {
    const auto key = UsKeyForChar(static_cast<char16_t>(c));
    if (!key) continue;
    // Shift's state is the one before its own event: for a shifted letter the four events carry
    // false, true, true, true.
    if (key->shift) add(vk::kLShift, true, false);
    add(key->vk, true, key->shift);
    add(key->vk, false, key->shift);
    if (key->shift) add(vk::kLShift, false, true);
  }
  return events;
}

std::size_t TypedCharacters(const std::string& text) {
  std::size_t count = 0;
  for (char c : text)
    count += UsKeyForChar(static_cast<char16_t>(c)).has_value() ? 1 : 0;
  return count;
}

std::string WordListText(const std::filesystem::path& list, int count) {
  std::ifstream in(list);
  std::string line;
  std::string text;
  for (int i = 0; i < count && std::getline(in, line); ++i) {
    // Without a tab, find gives npos and the whole line is taken.
    text += line.substr(0, line.find('\t'));
    text += ' ';
  }
  return text;
}

}  // namespace kavolt::bench
