/*
 * Checks the small settings file that keeps the chosen language and layout, and the routine that
 * replaces a file in one step. The settings tests compare the written bytes with stored samples
 * and read files from the real disk. The replacement tests run on a fake platform that records its
 * calls and can refuse one by name, which shows both the order of the steps and what is left when
 * a step fails.
 */
#include "keymaps/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keymaps/xml_file.h"
#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using testing::LocalFiles;
using testing::ReadFile;
using testing::TestData;
using testing::WriteFile;

// A stored sample file and the two texts it must hold.
struct GoldenCase {
  const char* file;
  const char16_t* lang;
  const char16_t* layout;
};

TEST(SettingsFile, IsWrittenByteForByte) {
  // The second sample needs escaping for &, <, >, and both kinds of quote, and has a layout name
  // outside ASCII. The third shows that an empty layout is valid, unlike a missing <Layout>, which
  // is refused below.
  const GoldenCase cases[] = {
      {"hindi.xml", u"Hindi", u"ITRANS"},
      {"entities.xml", u"A & B <\"'>", u"\u0939\u093F\u0928\u094D\u0926\u0940"},
      {"empty_layout.xml", u"Hindi", u""},
  };
  for (const GoldenCase& c : cases) {
    EXPECT_EQ(SettingsFileBytes(c.lang, c.layout), ReadFile(TestData("settings") / c.file))
        << c.file;
    // And it reads back as the same texts.
    const SavedChoice choice = ReadSettingsFile(LocalFiles(), TestData("settings") / c.file);
    EXPECT_EQ(choice.Lang, c.lang);
    EXPECT_EQ(choice.Layout, c.layout);
  }
}

TEST(SettingsFile, ReadingIsLenientAboutNamesAndOtherElements) {
  testing::ScratchFolder folder;
  // The root may have any name, and element names match in any letter case. <LANG> comes before
  // <Lang>, so the first match, Tamil, is kept.
  WriteFile(folder / "s.xml",
            "<?xml version=\"1.0\"?>\n<Prefs><Theme>dark</Theme><LANG>Tamil</LANG>"
            "<layout>Phonetic</layout><Lang>ignored</Lang></Prefs>");
  const SavedChoice choice = ReadSettingsFile(LocalFiles(), folder / "s.xml");
  EXPECT_EQ(choice.Lang, u"Tamil");
  EXPECT_EQ(choice.Layout, u"Phonetic");
}

TEST(SettingsFile, UnusableFilesSayWhy) {
  testing::ScratchFolder folder;
  WriteFile(folder / "no_layout.xml", "<Settings><Lang>Tamil</Lang></Settings>");
  WriteFile(folder / "broken.xml", "<Settings><Lang>");
  // The messages are compared whole, so each starts with the bare file name and not with the path
  // of the scratch folder.
  const std::pair<const char*, const char*> cases[] = {
      {"no_layout.xml", "no_layout.xml: has no <Layout>"},
      {"broken.xml", "broken.xml: is not well-formed XML: Start-end tags mismatch at line 1"},
      {"missing.xml", "missing.xml: cannot be opened (No such file or directory)"},
  };
  for (const auto& [file, message] : cases) {
    try {
      ReadSettingsFile(LocalFiles(), folder / file);
      ADD_FAILURE() << file;
    } catch (const FileFormatError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

class ReplaceTest : public ::testing::Test {
 protected:
  // The body runs after all members are initialised, so target is already set here although it is
  // declared further down.
  ReplaceTest() { WriteFile(target, "old"); }
  testing::ScratchFolder folder;
  std::filesystem::path target = folder / "Settings.xml";
  testing::FakePlatform platform;
};

TEST_F(ReplaceTest, WritesAFlushedTemporaryFileAndRenamesItOver) {
  ReplaceFileAtomically(platform, target, "new");
  EXPECT_EQ(ReadFile(target), "new");
  // The order is what protects the file: the new bytes are flushed and the handle is closed before
  // the rename puts them in place of the old ones. WriteFile(3) is the three bytes of "new".
  EXPECT_THAT(
      platform.calls(),
      ::testing::ElementsAre("CreateFileW(Settings.xml.new)", "WriteFile(3)", "FlushFileBuffers()",
                             "CloseHandle()", "MoveFileExW(Settings.xml.new,Settings.xml)"));
  ReplaceFileAtomically(platform, target, "new");  // saving twice gives the same file
  EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(ReplaceTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothingBehind) {
  // Every call of the sequence above is refused in turn, including the close after a successful
  // flush.
  for (const char* step :
       {"CreateFileW", "WriteFile", "FlushFileBuffers", "CloseHandle", "MoveFileExW"}) {
    SCOPED_TRACE(step);
    platform.FailNext(step);
    try {
      ReplaceFileAtomically(platform, target, "a new text long enough to be cut in two");
      ADD_FAILURE() << "reported success";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(std::string(step) + " refused by the test"),
                std::string::npos)
          << error.what();
    }
    // No round may change the target, so each one starts from "old" again and needs no setup of
    // its own.
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "Settings.xml.new"));
  }
}

TEST_F(ReplaceTest, AFolderThatCannotBeWrittenGivesThePlatformsReason) {
  try {
    // The error names Settings.xml.new because the temporary file is made beside the target and is
    // the first thing to fail. Missing folders are not created here.
    ReplaceFileAtomically(platform, folder / "no/such/folder/Settings.xml", "new");
    ADD_FAILURE() << "reported success";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot create file \""));
    EXPECT_THAT(error.what(), ::testing::EndsWith("Settings.xml.new\". No such file or directory"));
  }
}

}  // namespace
}  // namespace kavolt
