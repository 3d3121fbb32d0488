// The engine's typing cases kept as data (tests/data/engine/*.tsv): a small keymap, the windows
// to type in, and keys with the text they leave. The format is described at the top of
// tests/data/engine/signs.tsv.
#pragma once

#include <string>
#include <vector>

#include "engine/keymap_table.h"

namespace kavolt::testing {

struct EngineCase {
  int line;
  std::u16string before;  // the editor's text before the keys
  std::string keys;       // in the key notation
  std::u16string text;    // the editor's text after them
};

struct EngineCaseWindow {
  std::u16string window_class;
  std::u16string title;
};

struct EngineCaseFile {
  std::string name;
  KeymapTable keymap;
  std::vector<EngineCaseWindow> windows;  // every policy's and a plain one when the file names none
  std::vector<EngineCase> cases;
};

// Reads tests/data/engine/<name>.tsv; throws std::runtime_error naming the file, the line and
// what is wrong.
EngineCaseFile ReadEngineCases(const std::string& name);
// The names of every file there, sorted.
std::vector<std::string> EngineCaseNames();

}  // namespace kavolt::testing
