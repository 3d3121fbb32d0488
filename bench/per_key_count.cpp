// Types the Hindi stream REPEAT times (argument), for callgrind: the instructions of two runs
// with different REPEAT, divided by the keys between them, are the cost of one key. Prints the
// stream's key events and typed characters.
#include <cstdio>
#include <cstdlib>

#include "bench/per_key_stream.h"
#include "keymaps/keymap_file.h"

int main(int argc, char** argv) {
  using namespace kavolt::bench;
  const int repeat = argc > 1 ? std::atoi(argv[1]) : 1;
  const std::filesystem::path top = KAVOLT_SOURCE_DIR;
  EngineUnderTest rig;
  rig.engine.MakeActive(kavolt::LoadKeymapFile(rig.platform, top / "Data/hindi.xml").table);
  const std::string text = WordListText(top / "tests/data/words/hindi.tsv", 500);
  const auto events = EventsFor(text);
  for (int i = 0; i < repeat; ++i) {
    rig.engine.setallnull();
    rig.Type(events);
  }
  std::printf("%zu %zu\n", events.size(), TypedCharacters(text));
  return 0;
}
