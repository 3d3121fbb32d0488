// On Windows before NT 6, Indian scripts need the system's support for them switched on: start
// the sibling installer Prereq.exe (once) when this user's setup is not done or the system's
// support is not recorded as ready; in the latter case also tell the user to start the program
// again once Prereq.exe is done, and end it.
#pragma once

#include <filesystem>

#include "platform/platform.h"
#include "ui_model/application.h"

namespace kavolt {

inline constexpr std::u16string_view kUserSetupKey = u"SOFTWARE\\Kavolt\\Writer";
inline constexpr std::u16string_view kLanguagePackKey =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\LanguagePack";

// Throws std::runtime_error when "Locales" holds something other than text.
void SetupRegionalLanguage(Platform& platform, TApplication& application,
                           const std::filesystem::path& program_folder);

}  // namespace kavolt
