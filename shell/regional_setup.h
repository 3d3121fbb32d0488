// On Windows before NT 6, Indian scripts need the system's support for them switched on: start
// the sibling installer Prereq.exe when this user's setup is not done, and when the system's
// support is not ready, also tell the user to restart and end the program.
#pragma once

#include <filesystem>

#include "forms/application.h"
#include "platform/platform.h"

namespace kavolt {

inline constexpr std::u16string_view kUserSetupKey = u"SOFTWARE\\Kavolt\\Writer";
inline constexpr std::u16string_view kLanguagePackKey =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\LanguagePack";

// Throws std::runtime_error when "Locales" holds something other than text.
void SetupRegionalLanguage(Platform& platform, TApplication& application,
                           const std::filesystem::path& program_folder);

}  // namespace kavolt
