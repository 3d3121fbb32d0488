// Keymap files: reading one whole file into a table, checked entry by entry.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "casual/model.h"
#include "engine/keymap_table.h"
#include "keymaps/casual_model_cache.h"
#include "platform/platform.h"

namespace kavolt {

struct LoadedKeymap {
  KeymapTable table;
  std::u16string display;  // the keyboard picture's name under Display/
  // A casual layout's model, which spells the words typed in Latin letters (the table types
  // the rest); null for any other layout.
  std::shared_ptr<const casual::Model> casual;
  // The model's language, its file's name without ".casual" ("hi"); empty without a model.
  std::string casual_language;
};

// Reads (through files), checks and sorts the whole file. Throws FileFormatError naming the file,
// the entry (its position among the children of <Entries>, and its line), the element and what is
// wrong.
// With models, a casual-typing model kept there since its file last changed is taken from it,
// and one read is kept there.
LoadedKeymap LoadKeymapFile(Files& files, const std::filesystem::path& path,
                            CasualModelCache* models = nullptr);

// "k" for the Input text "6B": each 2-hex-digit group becomes one character; empty when the
// text is not such groups (the caller has checked it).
std::u16string DecodeInput(std::u16string_view text);

}  // namespace kavolt
