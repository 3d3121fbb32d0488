#include "shell/application_memory.h"

#include <gtest/gtest.h>

#include "engine/utf.h"

namespace kavolt {
namespace {

using State = ApplicationMemory::State;

// Applications coming to the front in turn, each left in a state: what each gets back.
TEST(ApplicationMemory, GivesEachApplicationBackTheStateItWasLeftIn) {
  struct Step {
    const char16_t* application;
    State leaving;  // the state the one in front before is left in
    std::optional<State> back;
  };
  const State hindi{true, u"hindi.xml"};
  const State tamil_off{false, u"tamil.xml"};
  const Step steps[] = {
      {u"notes.exe", {}, std::nullopt},                     // new here: the state goes on
      {u"mail.exe", hindi, std::nullopt},                   // notes.exe left in Hindi
      {u"NOTES.EXE", tamil_off, hindi},                     // any letter case; mail.exe left off
      {u"notes.exe", State{true, u"x.xml"}, std::nullopt},  // the same one again
      {u"", hindi, std::nullopt},                           // no name: nothing changes
      {u"Mail.exe", hindi, tamil_off},
  };
  ApplicationMemory memory;
  for (const Step& step : steps) {
    EXPECT_EQ(memory.CameToFront(step.application, step.leaving), step.back)
        << Utf16ToUtf8(step.application);
  }
}

}  // namespace
}  // namespace kavolt
