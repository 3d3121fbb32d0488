#include "keymaps/catalogue.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/utf.h"
#include "keymaps/xml_file.h"

namespace kavolt {
namespace {

TKeymapFile ReadCatalogueEntry(Files& files, const std::filesystem::path& path) {
  const XmlFile file(files, path);
  const pugi::xml_node info = FirstChildNoCase(file.Root(), "Info");
  if (!info) throw file.Error("has no <Info>");
  TKeymapFile entry;
  const auto error = [&file](const std::string& what) { return file.Error(what); };
  entry.Lang = RequiredChildText(info, "Lang", "<Info> ", error);
  entry.Layout = RequiredChildText(info, "Layout", "<Info> ", error);
  entry.FileName = path.filename().u16string();
  return entry;
}

// The layouts people of these languages learn first: the one every keymap here offers, the
// national standard and its revision, then the popular phonetic and regional layouts.
constexpr std::u16string_view kWellKnownLayouts[] = {
    u"ITRANS", u"Casual", u"InScript", u"Phonetic", u"Tamil99", u"Probhat", u"InScript2"};

}  // namespace

int WellKnownLayoutRank(std::u16string_view layout) {
  const auto* found = std::find(std::begin(kWellKnownLayouts), std::end(kWellKnownLayouts), layout);
  return static_cast<int>(found - std::begin(kWellKnownLayouts));
}

bool CatalogueLess(const TKeymapFile& a, const TKeymapFile& b) {
  if (a.Lang != b.Lang) return FileNameLess(a.Lang, b.Lang);
  const int rank_a = WellKnownLayoutRank(a.Layout);
  const int rank_b = WellKnownLayoutRank(b.Layout);
  if (rank_a != rank_b) return rank_a < rank_b;
  if (a.Layout != b.Layout) return FileNameLess(a.Layout, b.Layout);
  return FileNameLess(a.FileName, b.FileName);
}

bool FileNameLess(std::u16string_view a, std::u16string_view b) {
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return AsciiUpper(x) < AsciiUpper(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(),
      [](char16_t x, char16_t y) { return AsciiUpper(x) < AsciiUpper(y); });
  // Names that differ only in letter case still get one fixed order.
  return less || (!greater && a < b);
}

void KeymapCatalogue::Read(Files& files, const std::filesystem::path& data_folder) {
  std::vector<std::filesystem::path> names = files.FindFiles(data_folder, u"*.xml");
  // Windows matches the pattern against short 8.3 names too: "hindi.xml~" and
  // "hindi.xml.bak" (HINDI~1.XML) would each become a second layout.
  std::erase_if(names, [](const std::filesystem::path& name) {
    return !std::ranges::equal(name.extension().u16string(), std::u16string_view(u".XML"),
                               [](char16_t c, char16_t upper) { return AsciiUpper(c) == upper; });
  });
  // Read by file name, so that the problems are listed in the same order on every file system.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return FileNameLess(a.u16string(), b.u16string());
  });
  for (const std::filesystem::path& name : names) {
    try {
      KeymapFiles.push_back(ReadCatalogueEntry(files, data_folder / name));
    } catch (const FileFormatError& error) {
      Problems.push_back(error.what());
    }
  }
  std::sort(KeymapFiles.begin(), KeymapFiles.end(), CatalogueLess);
  for (int j = 0; j < KeymapFileCount(); ++j) {
    const std::u16string& lang = KeymapFiles[static_cast<std::size_t>(j)].Lang;
    if (bufsearch(lang, LanguageCount()) == -1) Languages.push_back(lang);
  }
}

int KeymapCatalogue::FirstFileOf(std::u16string_view language) const {
  for (int j = 0; j < KeymapFileCount(); ++j) {
    if (KeymapFiles[static_cast<std::size_t>(j)].Lang == language) return j;
  }
  return -1;
}

int KeymapCatalogue::bufsearch(std::u16string_view Substr, int cc) const {
  for (int i = 0; i < std::min(cc, LanguageCount()); ++i) {
    if (Languages[static_cast<std::size_t>(i)] == Substr) return i;
  }
  return -1;
}

}  // namespace kavolt
