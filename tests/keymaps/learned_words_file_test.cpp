#include "keymaps/learned_words_file.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <random>
#include <thread>

#include "tests/support/fake_platform.h"
#include "tests/support/test_files.h"

namespace kavolt {
namespace {

using ::testing::HasSubstr;

class LearnedWordsFileTest : public ::testing::Test {
 protected:
  testing::ScratchFolder profile;
  testing::FakePlatform platform;
  const std::filesystem::path file = profile.path() / kLearnedWordsFile;
};

constexpr const char* kHeader = "# Kavolt Writer's learned words: language, Latin letters, word\n";

TEST_F(LearnedWordsFileTest, WhatIsWrittenIsReadBackWithItsLanguageAndTheFolderIsMadeFirst) {
  casual::UserDictionaries words;
  words.For("hi").Choose("bharat", "भरत");
  words.For("hi").Choose("ghar", "घार");
  words.For("ta").Choose("ram", "ராம்");
  WriteLearnedWords(platform, file, words);
  EXPECT_EQ(testing::ReadFile(file),
            std::string(kHeader) + "hi\tbharat\tभरत\nhi\tghar\tघार\nta\tram\tராம்\n");
  const LearnedWords read = ReadLearnedWords(platform, file);
  EXPECT_EQ(read.problem, "");
  EXPECT_FALSE(read.older);
  EXPECT_EQ(read.words.Find("hi")->ToText(), "bharat\tभरत\nghar\tघार\n");
  EXPECT_EQ(read.words.Find("ta")->ToText(), "ram\tராம்\n");
  EXPECT_EQ(read.words.Find("mr"), nullptr);
}

// An older file said no language: each word goes to its script's language, a Devanagari one to
// the Casual layout's in use (Hindi or Marathi). Without one, those words are dropped from what
// is offered, and the older file is set aside so that they stay on the disk.
TEST_F(LearnedWordsFileTest, AnOlderFilesWordsTakeTheLanguageOfTheirScript) {
  const std::string older = "bharat\tभरत\nram\tராம்\namar\tঅমর\n";
  testing::WriteFile(file, older);
  LearnedWords read = ReadLearnedWords(platform, file, "mr");
  EXPECT_EQ(read.problem, "");
  EXPECT_TRUE(read.older);
  EXPECT_EQ(read.words.Find("mr")->ToText(), "bharat\tभरत\n");
  EXPECT_EQ(read.words.Find("ta")->ToText(), "ram\tராம்\n");
  EXPECT_EQ(read.words.Find("bn")->ToText(), "amar\tঅমর\n");
  EXPECT_EQ(read.words.Find("hi"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(profile / "Kavolt Writer/Learned words.txt.old"));

  read = ReadLearnedWords(platform, file);  // no Devanagari layout in use
  EXPECT_EQ(read.words.size(), 2u);
  EXPECT_EQ(read.words.Find("mr"), nullptr);
  EXPECT_EQ(read.words.Find("hi"), nullptr);
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt.old"), older);
}

TEST_F(LearnedWordsFileTest, NoFileIsNoWords) {
  const LearnedWords read = ReadLearnedWords(platform, file);
  EXPECT_EQ(read.words.size(), 0u);
  EXPECT_EQ(read.problem, "");
}

// A damaged file costs its damaged lines, is set aside so that the next save keeps it, and is
// reported once: the next start finds no file.
TEST_F(LearnedWordsFileTest, ADamagedFileIsSetAsideAndReportedOnce) {
  const std::string damaged = std::string(kHeader) + "hi\tbharat\tभरत\n<html>\nhi\tghar\tघार\n";
  testing::WriteFile(file, damaged);
  const LearnedWords read = ReadLearnedWords(platform, file);
  EXPECT_EQ(read.words.Find("hi")->ToText(), "bharat\tभरत\nghar\tघार\n");
  EXPECT_THAT(read.problem, HasSubstr("Learned words.txt: line 3: "));
  EXPECT_THAT(read.problem, HasSubstr("set aside as"));
  EXPECT_EQ(testing::ReadFile(profile / "Kavolt Writer/Learned words.txt.bad"), damaged);
  EXPECT_EQ(ReadLearnedWords(platform, file).problem, "");
}

// What a file the system will not read holds is unknown, not wrong: it stays where it is, and
// is held, so that no save replaces it. A damaged file that cannot be set aside is held too.
TEST_F(LearnedWordsFileTest, AFileThatCannotBeReadOrSetAsideIsHeld) {
  testing::WriteFile(file, "bharat\tभरत\n");
  platform.FailNext("ReadWholeFile");
  LearnedWords read = ReadLearnedWords(platform, file);
  EXPECT_EQ(read.words.size(), 0u);
  EXPECT_THAT(read.problem, HasSubstr("cannot be read (ReadWholeFile refused by the test)"));
  EXPECT_TRUE(read.hold);
  EXPECT_FALSE(std::filesystem::exists(profile / "Kavolt Writer/Learned words.txt.bad"));
  EXPECT_EQ(testing::ReadFile(file), "bharat\tभरत\n");

  testing::WriteFile(file, "hi\tbharat\tभरत\nnot a line\n");
  platform.FailNext("MoveFileExW");
  read = ReadLearnedWords(platform, file);
  EXPECT_EQ(read.words.size(), 1u);
  EXPECT_THAT(read.problem, HasSubstr("could not be set aside"));
  EXPECT_TRUE(read.hold);
  EXPECT_EQ(testing::ReadFile(file), "hi\tbharat\tभरत\nnot a line\n");
}

// A save that fails at any step leaves the file as it was.
TEST_F(LearnedWordsFileTest, AFailedSaveLeavesTheOldFileWhole) {
  casual::UserDictionaries words;
  words.For("hi").Choose("bharat", "भरत");
  WriteLearnedWords(platform, file, words);
  const std::string saved = testing::ReadFile(file);
  words.For("hi").Choose("ghar", "घार");
  for (const char* step :
       {"CreateDirectoryW", "CreateFileW", "WriteFile", "FlushFileBuffers", "MoveFileExW"}) {
    SCOPED_TRACE(step);
    platform.FailNext(step);
    EXPECT_THROW(WriteLearnedWords(platform, file, words), std::runtime_error);
    EXPECT_EQ(testing::ReadFile(file), saved);
  }
}

// The process killed while it saves, again and again: the file is always one whole save,
// never a part of one.
TEST_F(LearnedWordsFileTest, AProcessKilledWhileSavingLeavesAWholeFile) {
  casual::UserDictionaries few, many;
  few.For("hi").Choose("bharat", "भरत");
  for (int i = 0; i < 3000; ++i) {
    std::string roman = "w";
    for (int n = i; n > 0; n /= 26)
      roman += static_cast<char>('a' + n % 26);
    many.For("hi").Choose(roman, "शब्द");
  }
  ASSERT_EQ(many.size(), 3000u);
  WriteLearnedWords(platform, file, few);
  std::mt19937 random(11);
  for (int round = 0; round < 15; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i)
        WriteLearnedWords(platform, file, i % 2 ? few : many);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 5000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving stopped itself";
    const std::string text = testing::ReadFile(file);
    EXPECT_TRUE(text == LearnedWordsText(few) || text == LearnedWordsText(many))
        << "round " << round << ": " << text.size() << " bytes";
  }
}

}  // namespace
}  // namespace kavolt
