// Keymap files that are huge, odd or broken on purpose: each one loads, or is refused with a
// reason, and a refused one leaves the active keymap as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "keymaps/keymap_chooser.h"
#include "keymaps/keymap_file.h"
#include "keymaps/xml_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using ::testing::HasSubstr;
using testing::KeymapXml;
using testing::LocalFiles;

// Builds entries whose inputs differ, by writing the entry's number in base 26 with the lowest
// digit first and each digit as the hex code of a letter. Number 28 with two letters is 'c' then
// 'b', so "6362". Inputs stay distinct up to 26 to the power of the length: 676 for two letters
// and 456,976 for four, which is why the 100,000 entry case asks for four.
std::string Entries(int count, int input_length = 2) {
  std::string xml;
  for (int i = 0; i < count; ++i) {
    std::string input;
    for (int j = 0, n = i; j < input_length; ++j, n /= 26) {
      // Two hex digits and the closing zero that snprintf writes.
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02X", 'a' + n % 26);
      input += pair;
    }
    xml += "<E><Input>" + input + "</Input><Output>0915</Output></E>";
  }
  return xml;
}

struct HostileCase {
  const char* name;
  // A function and not a string, so that a large text is built when its case runs and not while
  // the table is set up.
  std::function<std::string()> file;
  const char* refusal;  // nullptr: it loads
  int entries;
};

TEST(HostileKeymaps, LoadOrAreRefusedWithAReason) {
  const HostileCase cases[] = {
      {"100000 entries", [] { return KeymapXml("Big", "X", Entries(100000, 4)); }, nullptr, 100000},
      {"a 5 MB output",
       [] {
         // 5 << 20 is 5,242,880 digits, a multiple of four like the length of an ordinary output
         // such as 0915.
         return KeymapXml(
             "Big", "X",
             "<E><Input>6B</Input><Output>" + std::string(5 << 20, '0') + "</Output></E>");
       },
       nullptr, 1},
      {"an input of 1,000 characters", [] { return KeymapXml("Long", "X", Entries(1, 1000)); },
       nullptr, 1},
      {"deep nesting",
       [] {
         // The nested elements sit inside an entry that already has its input and output; they are
         // ignored and the entry still counts as one.
         std::string deep;
         for (int i = 0; i < 10000; ++i)
           deep += "<d>";
         for (int i = 0; i < 10000; ++i)
           deep += "</d>";
         return KeymapXml("Deep", "X", "<E><Input>6B</Input><Output>0915</Output>" + deep + "</E>");
       },
       nullptr, 1},
      {"a DOCTYPE with entities, never expanded",
       [] {
         // The first 22 characters of the generated text are cut off so that this declaration and
         // DOCTYPE can take their place. If expanded, &b; would be eight times 0915, or 32 digits;
         // the refusal counts 3 characters, which are the reference itself.
         return "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY a \"0915\"><!ENTITY b "
                "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
                KeymapXml("E", "X", "<E><Input>6B</Input><Output>&b;</Output></E>").substr(22);
       },
       "entry 1 (line 4) <Output> \"&b;\" has 3 characters", 0},
      {"invalid UTF-8", [] { return KeymapXml("Bad\xff", "X"); }, nullptr, 1},
      {"invalid UTF-8 in an entry",
       [] {
         // The literal is split after \xff because a hex escape takes in every hex digit that
         // follows, and the 15 would become part of it.
         return KeymapXml("E", "X",
                          "<E><Input>6B</Input><Output>09\xff"
                          "15</Output></E>");
       },
       "entry 1 (line 4) <Output> is not UTF-8 text", 0},
      {"a truncated file", [] { return KeymapXml("E", "X").substr(0, 150); },
       "is not well-formed XML", 0},
      {"two Info elements: the first counts",
       [] {
         std::string xml = KeymapXml("E", "X");
         return xml.insert(xml.find("<Entries>"),
                           "<Info><Lang>F</Lang><Layout>Y</Layout><Locale>zz</Locale>"
                           "<Display>y</Display></Info>");
       },
       nullptr, 1},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchFolder folder;
    testing::WriteFile(folder / "k.xml", c.file());
    try {
      const LoadedKeymap loaded = LoadKeymapFile(LocalFiles(), folder / "k.xml");
      EXPECT_EQ(c.refusal, nullptr) << "loaded";
      EXPECT_EQ(loaded.table.EntryCount(), c.entries);
    } catch (const FileFormatError& error) {
      // This has to be an assertion that stops the test: the next line would otherwise build a
      // string from a null pointer.
      ASSERT_NE(c.refusal, nullptr) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(c.refusal));
    }
  }
}

TEST(HostileKeymaps, AUtf16FileIsReadAsItsText) {
  testing::ScratchFolder folder;
  const std::string utf8 = KeymapXml("Hindi", "X");
  // The mark FF FE announces little-endian UTF-16. Adding a zero byte after each character is a
  // correct conversion because this keymap's text is plain ASCII.
  std::string utf16 = "\xFF\xFE";
  for (char c : utf8) {
    utf16 += c;
    utf16 += '\0';
  }
  testing::WriteFile(folder / "k.xml", utf16);
  EXPECT_EQ(LoadKeymapFile(LocalFiles(), folder / "k.xml").table.EntryCount(), 1);
}

TEST(HostileKeymaps, ARefusedOneLeavesTheActiveKeymapActive) {
  testing::ScratchFolder folder;
  testing::WriteFile(folder / "Data/good.xml", KeymapXml("G", "X"));
  testing::WriteFile(folder / "Data/bad.xml", KeymapXml("B", "X").substr(0, 150));
  testing::FakePlatform platform;
  Transliterator engine(platform);
  KeymapCatalogue catalogue;
  KeymapChooser chooser(platform, engine, catalogue, {folder / "Data", folder / "Settings.xml"});
  // Choosing works by file name and needs no catalogue read beforehand. An empty result means
  // success, a value means failure.
  ASSERT_EQ(chooser.Choose(u"good.xml"), std::nullopt);
  EXPECT_TRUE(chooser.Choose(u"bad.xml"));
  EXPECT_EQ(engine.TableCount(), 1);
  // The single row still holds the good keymap's output, so the failed load did not replace the
  // table on its way to the error.
  EXPECT_EQ(engine.KeymapTable().OutputRow(1), "0915");
  EXPECT_EQ(chooser.ActiveKeymapFile, u"good.xml");
}

}  // namespace
}  // namespace kavolt
