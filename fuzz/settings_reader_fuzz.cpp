// Any bytes as Settings.xml: read, or refused with a FileFormatError. What is read, written
// back in the program's own form, reads back the same.
#include <cstdint>
#include <cstdlib>

#include "keymaps/settings_file.h"
#include "keymaps/xml_file.h"
#include "tests/support/test_files.h"

using namespace kavolt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::ScratchFolder folder;
  const std::filesystem::path file = folder / "Settings.xml";
  testing::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  SavedChoice choice;
  try {
    choice = ReadSettingsFile(testing::LocalFiles(), file);
  } catch (const FileFormatError&) {
    return 0;
  }
  testing::WriteFile(file, SettingsFileBytes(choice.Lang, choice.Layout));
  const SavedChoice again = ReadSettingsFile(testing::LocalFiles(), file);
  if (again.Lang != choice.Lang || again.Layout != choice.Layout) std::abort();
  return 0;
}
