#include "bench/per_key_stream.h"

#include <fstream>

#include "simulation/us_layout.h"

namespace kavolt::bench {

std::vector<KeyEvent> EventsFor(const std::string& text) {
  std::vector<KeyEvent> events;
  for (char c : text) {
    const auto key = UsKeyForChar(static_cast<char16_t>(c));
    if (!key) continue;
    for (bool down : {true, false}) {
      KeyEvent event;
      event.shift = key->shift;
      event.states.KeyDown = down;
      event.states.KeyRepeated = down;
      event.states.ShiftDown = key->shift;
      event.states.KeyInfo.vkCode = key->vk;
      event.names.KeyChar = UsCharForKey(key->vk, key->shift, false, false, false);
      events.push_back(event);
    }
  }
  return events;
}

std::string WordListText(const std::filesystem::path& list, int count) {
  std::ifstream in(list);
  std::string line;
  std::string text;
  for (int i = 0; i < count && std::getline(in, line); ++i) {
    text += line.substr(0, line.find('\t'));
    text += ' ';
  }
  return text;
}

}  // namespace kavolt::bench
