/*
 * Checks when SetupRegionalLanguage starts Prereq.exe and when it also ends the application. A
 * case fills the fake registry with a per-user Locales text and a machine-wide INDIAN value, makes
 * one call, then reads back the recorded ShellExecuteW calls, the message boxes and the Terminated
 * flag.
 */
#include "shell/regional_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

struct RegionalCase {
  const char* name;
  // Leaving this unset differs from an empty text: u"" is written to the registry and counts as
  // done.
  std::optional<std::u16string> locales;  // none: no value (and no key)
  std::optional<std::uint32_t> indian;    // none: no value; as a number
  // Used in place of indian, since both are written to the same INDIAN value.
  const char16_t* indian_text;            // when set: INDIAN stored as text instead
  int installer_starts;
  bool restart_message;
};

// The two values act separately. Locales " 0 " with INDIAN 4 starts the installer once and lets
// the application go on, while INDIAN 3, or 4 stored as text, also shows the message and
// terminates it. When both values are missing, both reasons hold, yet one start is expected.
TEST(SetupRegionalLanguage, FollowsTheTwoRegistryValues) {
  const RegionalCase cases[] = {
      {"both done", u"1", 4, nullptr, 0, false},
      {"locales blank-padded zero", u" 0 ", 4, nullptr, 1, false},
      {"locales empty counts as done", u"", 4, nullptr, 0, false},
      {"INDIAN as text", u"1", std::nullopt, u"4", 1, true},
      {"INDIAN another number", u"1", 3, nullptr, 1, true},
      {"neither key: one installer, never two at once", std::nullopt, std::nullopt, nullptr, 1,
       true},
  };
  for (const RegionalCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform platform;
    if (c.locales)
      platform.SetRegistry(RegistryRoot::CurrentUser, u"SOFTWARE\\Kavolt\\Writer", u"Locales",
                           *c.locales);
    if (c.indian) {
      platform.SetRegistryNumber(RegistryRoot::LocalMachine, std::u16string(kLanguagePackKey),
                                 u"INDIAN", *c.indian);
    }
    if (c.indian_text) {
      platform.SetRegistry(RegistryRoot::LocalMachine, std::u16string(kLanguagePackKey), u"INDIAN",
                           c.indian_text);
    }
    TApplication application(platform);
    application.Title = u"Kavolt Writer";
    SetupRegionalLanguage(platform, application, "/program");
    // Repeating the same call text installer_starts times checks the count and the arguments at
    // once; 0 gives an empty list, so no start at all is allowed.
    EXPECT_EQ(platform.CallsNamed("ShellExecuteW"),
              std::vector<std::string>(static_cast<std::size_t>(c.installer_starts),
                                       "ShellExecuteW(0x0,open,/program/Prereq.exe,1)"));
    EXPECT_EQ(application.Terminated(), c.restart_message);
    EXPECT_EQ(platform.message_boxes.size(), c.restart_message ? 1u : 0u);
    if (c.restart_message) {
      EXPECT_EQ(platform.message_boxes[0],
                "Kavolt Writer: Kavolt Writer needs Windows' support for Indian scripts. "
                "Prereq.exe is checking it now and will say what to do. Start Kavolt Writer "
                "again afterwards.");
    }
  }
}

TEST(SetupRegionalLanguage, LocalesThatIsNotTextIsAnError) {
  testing::FakePlatform platform;
  platform.SetRegistryNumber(RegistryRoot::CurrentUser, u"SOFTWARE\\Kavolt\\Writer", u"Locales", 0);
  TApplication application(platform);
  // A number 0 must not be read as the text "0": the call throws, and it does so before any
  // installer is started.
  EXPECT_THROW(SetupRegionalLanguage(platform, application, "/program"), std::runtime_error);
  EXPECT_TRUE(platform.CallsNamed("ShellExecuteW").empty());
}

}  // namespace
}  // namespace kavolt
