/*
 * Drives RunPrerequisites with a fake system that answers from preset flags and logs what it is
 * told to do, so no real setting is touched. Each test sets its flags before the run, then checks
 * the returned value and the log. Writes, opened settings and messages share one list, which lets
 * a test check their order too.
 */
#include "shell/prerequisites.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utf.h"

namespace kavolt {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FakePrerequisites : public PrerequisiteSystem {
 public:
  bool FirstCopy() override { return first_copy; }
  bool IndianScriptsSupported() override { return supported; }
  bool WriteUserMarker() override {
    calls.emplace_back("WriteUserMarker");
    return user_written;
  }
  bool WriteSystemValue() override {
    calls.emplace_back("WriteSystemValue");
    return system_written;
  }
  void OpenRegionalSettings() override { calls.emplace_back("OpenRegionalSettings"); }
  void ShowMessage(std::u16string_view text, bool warning) override {
    // The prefix keeps the kind of message in the log: "Hi" shown with warning set is stored as
    // "warning: Hi".
    calls.push_back(std::string(warning ? "warning: " : "information: ") +
                    Utf16ToUtf8(std::u16string(text)));
  }

  // The defaults describe a run where everything succeeds, so a test changes just the flag it is
  // about.
  bool first_copy = true;
  bool supported = true;
  bool user_written = true;
  bool system_written = true;
  std::vector<std::string> calls;
};

TEST(Prerequisites, ReadyIsRecordedOnlyWhereWindowsSupportsIndianScripts) {
  FakePrerequisites system;
  system.supported = false;
  EXPECT_EQ(RunPrerequisites(system), 1);
  // ASSERT ends the test on a wrong size, as the indexing below could otherwise read past the end.
  ASSERT_EQ(system.calls.size(), 2u);  // nothing written
  EXPECT_EQ(system.calls[0], "OpenRegionalSettings");
  EXPECT_THAT(system.calls[1], HasSubstr("warning: Windows' support for Indian scripts is not "
                                         "switched on yet."));
  EXPECT_THAT(system.calls[1], HasSubstr("Install files for complex script"));

  FakePrerequisites ready;
  EXPECT_EQ(RunPrerequisites(ready), 0);
  EXPECT_THAT(ready.calls, ElementsAre("WriteUserMarker", "WriteSystemValue",
                                       "information: Windows supports Indian scripts on this "
                                       "computer.\nKavolt Writer is set up for them for this "
                                       "user.\n"));
}

TEST(Prerequisites, WhatCouldNotBeRecordedIsSaid) {
  FakePrerequisites system;
  system.system_written = false;
  EXPECT_EQ(RunPrerequisites(system), 1);
  EXPECT_THAT(system.calls.back(), HasSubstr("warning: "));
  EXPECT_THAT(system.calls.back(), HasSubstr("run Prereq.exe as an administrator"));
  // A fresh fake keeps the first run's calls out of this log.
  FakePrerequisites user;
  user.user_written = false;
  EXPECT_EQ(RunPrerequisites(user), 1);
  EXPECT_THAT(user.calls.back(), HasSubstr("The setup for this user could not be recorded."));
}

TEST(Prerequisites, ASecondCopyDoesNothing) {
  FakePrerequisites system;
  system.first_copy = false;
  // Stopping early counts as success: 0, not the 1 of a failed setup.
  EXPECT_EQ(RunPrerequisites(system), 0);
  EXPECT_TRUE(system.calls.empty());
}

}  // namespace
}  // namespace kavolt
