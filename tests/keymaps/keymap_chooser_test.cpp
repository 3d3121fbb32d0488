#include "keymaps/keymap_chooser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::Ascii;
using testing::KeymapXml;
using testing::WriteFile;

// P: X (a.xml), Y (c.xml); Q: X (b.xml). A keymap of n entries has a table of n.
class KeymapChooserTest : public ::testing::Test {
 protected:
  // The files are written here but the catalogue is not read, so a test can still add or replace
  // files before it calls ReadCatalogue.
  KeymapChooserTest() {
    WriteFile(folder / "Data/a.xml", KeymapXml("P", "X", Entries(3), "0439"));
    WriteFile(folder / "Data/b.xml", KeymapXml("Q", "X", Entries(1), "0449"));
    WriteFile(folder / "Data/c.xml", KeymapXml("P", "Y", Entries(2), "044E"));
  }
  // Entry i has i input characters and i output codes, so no two inputs are alike: Entries(2)
  // gives 66 to 9999 and 6666 to 99999999.
  static std::string Entries(int n) {
    std::string xml;
    for (int i = 1; i <= n; ++i)
      xml += "<E><Input>" + std::string(2 * static_cast<std::size_t>(i), '6') + "</Input><Output>" +
             std::string(4 * static_cast<std::size_t>(i), '9') + "</Output></E>";
    return xml;
  }
  // An entry with neither input nor output is refused on load, while the Info part remains
  // readable. The language and layout written are those of b.xml.
  void Break(const char* file) { WriteFile(folder / "Data" / file, KeymapXml("Q", "X", "<E/>")); }
  std::string Choice() const {
    return Ascii(chooser.CurrentLanguage) + "/" + Ascii(chooser.CurrentLayout) + "@" +
           Ascii(chooser.ActiveKeymapFile);
  }

  testing::ScratchFolder folder;
  testing::FakePlatform platform;
  Transliterator engine{platform};
  KeymapCatalogue catalogue;
  KeymapChooser chooser{platform, engine, catalogue, {folder / "Data", folder / "Settings.xml"}};
};

TEST_F(KeymapChooserTest, ChoosingAFileMakesItActiveAndAFailureIsAValue) {
  chooser.ReadCatalogue();
  engine.SetKeymapOn(false);
  EXPECT_EQ(chooser.Choose(u"c.xml"), std::nullopt);
  EXPECT_EQ(Choice(), "P/Y@c.xml");
  EXPECT_EQ(engine.TableCount(), 2);
  EXPECT_TRUE(engine.KeymapOn());
  EXPECT_EQ(Ascii(chooser.Locale()), "044E");

  Break("b.xml");
  const std::optional<KeymapFailure> failure = chooser.Choose(u"b.xml");
  ASSERT_TRUE(failure);
  EXPECT_EQ(Ascii(failure->file), "b.xml");
  EXPECT_THAT(failure->reason, ::testing::StartsWith("b.xml: "));
  EXPECT_EQ(Choice(), "P/Y@c.xml");  // the one in use stays
  EXPECT_EQ(engine.TableCount(), 2);
  EXPECT_TRUE(platform.message_boxes.empty());  // telling the user is the caller's
}

TEST_F(KeymapChooserTest, LayoutsAreFoundByLanguageAndNameTheLaterOfTwinsWinning) {
  // A second file for language P and layout X. It sorts after a.xml and is the one the lookup
  // returns, yet both count among P's three layouts.
  WriteFile(folder / "Data/d.xml", KeymapXml("P", "X", Entries(4)));
  chooser.ReadCatalogue();
  EXPECT_EQ(chooser.LayoutsOf(u"P").size(), 3u);
  EXPECT_EQ(Ascii(chooser.LayoutFile(u"P", u"X")), "d.xml");
  EXPECT_EQ(Ascii(chooser.LayoutFile(u"Q", u"X")), "b.xml");
  EXPECT_EQ(Ascii(chooser.LayoutFile(u"P", u"Z")), "");
  EXPECT_EQ(Ascii(chooser.LayoutFile(u"p", u"X")), "");  // letter case matters
}

struct RestoreCase {
  const char* name;
  std::vector<const char*> broken;  // keymap files made unusable
  const char* settings;             // nullptr: no file
  const char* choice;               // language/layout@file; "/@" for none
  std::vector<const char*> failed;  // the failures returned, in order
};

TEST_F(KeymapChooserTest, RestoringGivesEachFailureOnceAndFallsBack) {
  // A broken file that is not tried gives no failure: with b.xml broken and P/X saved, a.xml loads
  // and the list stays empty. When both P files are broken, each is reported once although the
  // search then goes on through the other languages. With all broken the order is a, c, b, since
  // P's files come before Q's.
  const RestoreCase cases[] = {
      {"saved", {}, "<Settings><Lang>Q</Lang><Layout>X</Layout></Settings>", "Q/X@b.xml", {}},
      {"no file", {}, nullptr, "P/X@a.xml", {}},
      {"saved layout broken: its language's next",
       {"b.xml"},
       "<Settings><Lang>P</Lang><Layout>X</Layout></Settings>",
       "P/X@a.xml",
       {}},
      {"saved broken: the language's next layout",
       {"a.xml"},
       "<Settings><Lang>P</Lang><Layout>X</Layout></Settings>",
       "P/Y@c.xml",
       {"a.xml"}},
      {"the saved language's layouts all broken: the first that loads",
       {"a.xml", "c.xml"},
       "<Settings><Lang>P</Lang><Layout>X</Layout></Settings>",
       "Q/X@b.xml",
       {"a.xml", "c.xml"}},
      {"all broken", {"a.xml", "b.xml", "c.xml"}, nullptr, "/@", {"a.xml", "c.xml", "b.xml"}},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchFolder scratch;
    struct Keymap {
      const char *file, *language, *layout;
      int entries;
    };
    for (const Keymap& k : {Keymap{"a.xml", "P", "X", 3}, Keymap{"b.xml", "Q", "X", 1},
                            Keymap{"c.xml", "P", "Y", 2}}) {
      // The names are compared as strings; comparing the two char pointers would compare
      // addresses.
      const bool broken = std::find_if(c.broken.begin(), c.broken.end(), [&](const char* name) {
                            return std::string(name) == k.file;
                          }) != c.broken.end();
      // Only the entries are spoiled, so a broken keymap still appears in the catalogue and
      // restoring gets as far as trying it.
      WriteFile(scratch / "Data" / k.file,
                KeymapXml(k.language, k.layout, broken ? "<E/>" : Entries(k.entries)));
    }
    if (c.settings) WriteFile(scratch / "Settings.xml", c.settings);
    // New objects for each case, so that a keymap left active by one case cannot pass for the
    // result of the next.
    KeymapCatalogue fresh_catalogue;
    Transliterator fresh_engine{platform};
    KeymapChooser fresh{
        platform, fresh_engine, fresh_catalogue, {scratch / "Data", scratch / "Settings.xml"}};
    // Restoring picks from the catalogue, so this has to come first.
    fresh.ReadCatalogue();
    std::vector<std::string> failed;
    for (const KeymapFailure& failure : fresh.RestoreSaved())
      failed.push_back(Ascii(failure.file));
    EXPECT_EQ(Ascii(fresh.CurrentLanguage) + "/" + Ascii(fresh.CurrentLayout) + "@" +
                  Ascii(fresh.ActiveKeymapFile),
              c.choice);
    EXPECT_EQ(failed, std::vector<std::string>(c.failed.begin(), c.failed.end()));
    // The engine has a table exactly when some keymap was chosen; after nothing but failures it is
    // left empty.
    EXPECT_EQ(fresh_engine.TableCount() > 0, std::string(c.choice) != "/@");
  }
}

}  // namespace
}  // namespace kavolt
