/*
 * Checks how a folder of keymap files becomes a sorted list of files and a list of languages. Each
 * test writes small XML files to a scratch folder, reads the folder into a catalogue and compares
 * the outcome. Files are grouped by language, and a language is tied to its group by the index of
 * its first file, so the order of files and the order of languages must agree. A file that cannot
 * be read is left out with a reason, and the rest are still listed.
 */
#include "keymaps/catalogue.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::Ascii;
using testing::KeymapXml;
using testing::ScratchFolder;
using testing::WriteFile;

class CatalogueTest : public ::testing::Test {
 protected:
  void Add(const char* name, const char* lang, const char* layout) {
    WriteFile(data / name, KeymapXml(lang, layout));
  }
  // Files must be added before this call, which takes in the folder as it stands at that moment.
  void Build() { catalogue.Read(platform, data.path()); }
  // "language@index of its first file" for each language, in order.
  std::vector<std::string> Items() const {
    // The index shows the grouping as well as the order: "P@0", "Q@2" means that P owns files 0
    // and 1 and Q starts at 2.
    std::vector<std::string> items;
    for (const std::u16string& language : catalogue.Languages)
      items.push_back(Ascii(language) + "@" + std::to_string(catalogue.FirstFileOf(language)));
    return items;
  }

  ScratchFolder data;
  testing::FakePlatform platform;
  KeymapCatalogue catalogue;
};

TEST_F(CatalogueTest, ListsEachLanguageOnceWithItsFilesTogether) {
  Add("a.xml", "P", "X");
  Add("b.xml", "Q", "X");
  Add("c.xml", "P", "Y");
  // The file system's own order does not matter.
  platform.SetListing(data.path(), {"c.xml", "a.xml", "b.xml"});
  Build();
  ASSERT_EQ(catalogue.KeymapFileCount(), 3);
  // By file name alone b.xml would stand between these two; the language is compared first, so
  // both P files precede it.
  EXPECT_EQ(Ascii(catalogue.KeymapFiles[0].FileName), "a.xml");
  EXPECT_EQ(Ascii(catalogue.KeymapFiles[1].FileName), "c.xml");
  EXPECT_EQ(Ascii(catalogue.KeymapFiles[2].Lang), "Q");
  EXPECT_EQ(catalogue.LanguageCount(), 2);
  EXPECT_EQ(Items(), (std::vector<std::string>{"P@0", "Q@2"}));
  EXPECT_EQ(catalogue.FirstFileOf(u"R"), -1);
}

// Windows' FindFirstFile matches "*.xml" against 8.3 short names too (HINDI~1.XML for
// "hindi.xml.bak"): only names that end in ".xml" are keymaps.
TEST_F(CatalogueTest, OnlyFilesNamedDotXmlAreKeymaps) {
  // All five share a language and a layout, which leaves the file name to decide the order of
  // those that are kept.
  for (const char* name : {"hindi.xml", "hindi.xml~", "hindi.xml.bak", "tamil.XML", "x.xmlx"})
    Add(name, "Hindi", "ITRANS");
  platform.SetListing(data.path(),
                      {"hindi.xml", "hindi.xml~", "hindi.xml.bak", "tamil.XML", "x.xmlx"});
  Build();
  ASSERT_EQ(catalogue.KeymapFileCount(), 2);
  EXPECT_EQ(Ascii(catalogue.KeymapFiles[0].FileName), "hindi.xml");
  EXPECT_EQ(Ascii(catalogue.KeymapFiles[1].FileName), "tamil.XML");
}

TEST_F(CatalogueTest, LanguagesFollowTheAlphabetAndLetterCaseMakesAnother) {
  Add("1.xml", "Q", "X");
  Add("2.xml", "P", "X");
  Add("3.xml", "Q", "Y");
  Add("4.xml", "p", "X");
  Build();
  // Plain code order would give P, Q, p. Here letter case is ignored first and then separates P
  // from p, so the two are neighbours but remain two languages with a file each.
  EXPECT_EQ(Items(), (std::vector<std::string>{"P@0", "p@1", "Q@2"}));
}

TEST_F(CatalogueTest, ALanguagesWellKnownLayoutsComeFirstThenTheOthersByName) {
  Add("hi-remington.xml", "Hindi", "Remington");
  Add("hi-phonetic.xml", "Hindi", "Phonetic");
  Add("hi-inscript2.xml", "Hindi", "InScript2");
  Add("hindi.xml", "Hindi", "ITRANS");
  Add("hi-inscript.xml", "Hindi", "InScript");
  Add("hi-bolnagri.xml", "Hindi", "Bolnagri");
  Add("hi-b.xml", "Hindi", "Bolnagri");  // the same name: by file
  Build();
  std::vector<std::string> files;
  for (const TKeymapFile& file : catalogue.KeymapFiles)
    files.push_back(Ascii(file.FileName));
  // The ranks are 0, 2, 3 and 6 for the first four files. Bolnagri and Remington have no place in
  // the list and share rank 7, so their names decide, and the Bolnagri twins go by file name.
  EXPECT_EQ(files, (std::vector<std::string>{"hindi.xml", "hi-inscript.xml", "hi-phonetic.xml",
                                             "hi-inscript2.xml", "hi-b.xml", "hi-bolnagri.xml",
                                             "hi-remington.xml"}));
}

TEST(WellKnownLayoutRank, ListsTheLayoutsPeopleLookForFirst) {
  // Rank 7 stands for any layout outside the list. The match is exact, so "inscript" gets 7
  // although "InScript" is 2.
  const std::pair<std::u16string_view, int> cases[] = {
      {u"ITRANS", 0},  {u"Casual", 1},    {u"InScript", 2},  {u"Phonetic", 3}, {u"Tamil99", 4},
      {u"Probhat", 5}, {u"InScript2", 6}, {u"Remington", 7}, {u"inscript", 7}};
  for (const auto& [layout, rank] : cases) {
    EXPECT_EQ(WellKnownLayoutRank(layout), rank) << Ascii(std::u16string(layout));
  }
}

TEST_F(CatalogueTest, FileNamesSortIgnoringLetterCase) {
  Add("B.xml", "b", "X");
  Add("a.xml", "a", "X");
  Add("C.XML", "c", "X");
  Build();
  EXPECT_EQ(Items(), (std::vector<std::string>{"a@0", "b@1", "c@2"}));
}

TEST_F(CatalogueTest, ReadsDecodedTextsAndAnyLetterCaseOfNames) {
  // The root element's name does not matter to the catalogue, and neither does the letter case of
  // Info, Lang and Layout. The three bytes in the layout are the UTF-8 form of U+0915.
  WriteFile(data / "x.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><INFO><LANG>Hindi &amp; Urdu</LANG>"
            "<layout>\xe0\xa4\x95</layout></INFO></r>");  // only Info: listed, fails on load
  Build();
  EXPECT_EQ(Items(), (std::vector<std::string>{"Hindi & Urdu@0"}));
  EXPECT_EQ(catalogue.KeymapFiles[0].Layout, u"\u0915");
}

TEST_F(CatalogueTest, SkipsWhatItCannotReadAndSaysWhy) {
  Add("a.xml", "P", "X");
  WriteFile(data / "b.xml", "<Keymap><Info><Layout>X</Layout></Info></Keymap>");
  WriteFile(data / "c.xml", "<Keymap><Info>");
  WriteFile(data / "d.txt", "not a keymap");
  std::filesystem::create_directories(data / "e.xml");  // a folder is not a file
  Add("f.xml", "Q", "X");
  Build();
  EXPECT_EQ(Items(), (std::vector<std::string>{"P@0", "Q@1"}));
  // The list is compared whole: the text file and the folder are passed over without a problem
  // being noted, unlike the two broken keymaps.
  EXPECT_EQ(catalogue.Problems,
            (std::vector<std::string>{
                "b.xml: <Info> has no <Lang>",
                "c.xml: is not well-formed XML: Start-end tags mismatch at line 1"}));
}

TEST_F(CatalogueTest, AnEmptyOrMissingDataFolderGivesNoLanguages) {
  Build();
  EXPECT_EQ(catalogue.KeymapFileCount(), 0);
  EXPECT_EQ(catalogue.LanguageCount(), 0);
  // A folder that does not exist gives the same empty result as an empty one; Read does not throw
  // for it.
  KeymapCatalogue elsewhere;
  elsewhere.Read(platform, data / "missing");
  EXPECT_EQ(elsewhere.LanguageCount(), 0);
}

TEST(Bufsearch, IsExactAndBoundedByTheCount) {
  KeymapCatalogue catalogue;
  // The search works on this list alone, so it can be filled by hand without reading a folder.
  catalogue.Languages = {u"Hindi", u"hindi", u"Tamil"};
  EXPECT_EQ(catalogue.bufsearch(u"hindi", 3), 1);
  // The count covers the first two items, indexes 0 and 1, so Tamil at index 2 is out of reach.
  EXPECT_EQ(catalogue.bufsearch(u"Tamil", 2), -1);
  EXPECT_EQ(catalogue.bufsearch(u"Hind", 3), -1);
  EXPECT_EQ(catalogue.bufsearch(u"", 3), -1);
}

}  // namespace
}  // namespace kavolt
