// The catalogue: every keymap file in the Data folder with its language and layout names, and
// the distinct languages in order of first appearance. Built once at start-up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kavolt {

struct TKeymapFile {
  std::u16string Lang;
  std::u16string Layout;
  std::u16string FileName;  // the bare file name, with .xml
};

class KeymapCatalogue {
 public:
  // Reads Info/Lang and Info/Layout of each data_folder/*.xml, lists the files in
  // CatalogueLess order and the languages in the order of their first file. A file that cannot
  // be read is skipped and its reason kept in Problems.
  void Read(Files& files, const std::filesystem::path& data_folder);
  // The index of language's first file, or -1.
  int FirstFileOf(std::u16string_view language) const;

  // The index of Substr among Languages[0 .. cc-1] (exact comparison), or -1.
  int bufsearch(std::u16string_view Substr, int cc) const;

  int KeymapFileCount() const { return static_cast<int>(KeymapFiles.size()); }
  int LanguageCount() const { return static_cast<int>(Languages.size()); }

  std::vector<TKeymapFile> KeymapFiles;
  std::vector<std::u16string> Languages;
  // One line per file that was skipped: the file and why.
  std::vector<std::string> Problems;
};

// Ordinal comparison with letter case ignored, as file names sort.
bool FileNameLess(std::u16string_view a, std::u16string_view b);

// The catalogue's order, the same on every file system: by language (as file names sort), then
// the well-known layouts in the order of WellKnownLayoutRank, then the others by name, then by
// file name. So a language's files stand together, and its menu lists the layouts most people
// look for first.
bool CatalogueLess(const TKeymapFile& a, const TKeymapFile& b);

// The place of a layout among the well-known ones (0 first), or their count for any other.
int WellKnownLayoutRank(std::u16string_view layout);

}  // namespace kavolt
