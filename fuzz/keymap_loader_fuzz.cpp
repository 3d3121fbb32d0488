// Any bytes as a keymap file: the catalogue reads its Info and the loader its entries. Each
// either takes the file or refuses it with a FileFormatError; anything else escaping, a crash
// or a sanitizer report is a fault. A keymap that loads finds every one of its entries again.
#include <cstdint>
#include <cstdlib>

#include "keymaps/catalogue.h"
#include "keymaps/keymap_file.h"
#include "keymaps/xml_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

using namespace kavolt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::ScratchFolder folder;
  const std::filesystem::path file = folder / "keymap.xml";
  testing::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

  testing::FakePlatform platform;
  platform.SetListing(folder.path(), {"keymap.xml"});
  KeymapCatalogue catalogue;
  catalogue.Read(platform, folder.path());
  if (catalogue.KeymapFileCount() + static_cast<int>(catalogue.Problems.size()) != 1) std::abort();

  try {
    const LoadedKeymap keymap = LoadKeymapFile(platform, file);
    const KeymapTable& table = keymap.table;
    for (int i = 1; i <= table.EntryCount(); ++i) {
      const std::u16string& input = table.InputRow(i);
      if (table.BinSearch(input, table.EntryCount()) == -1) std::abort();
      if (!table.HasInputPrefix(input, table.EntryCount())) std::abort();
      if (table.OutputRow(i).size() % 4 != 0) std::abort();
      if (static_cast<int>(input.size()) > table.MaxInputLength()) std::abort();
    }
  } catch (const FileFormatError&) {
    // refused, with its reason
  }
  return 0;
}
