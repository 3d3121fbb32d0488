// Settings.xml: the saved language and layout. Written byte for byte in one fixed form,
// replacing the old file only once the new one is wholly on disk; read leniently.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kavolt {

struct SavedChoice {
  std::u16string Lang;
  std::u16string Layout;
};

// The file's bytes: BOM, declaration, <Settings> with <Lang> and <Layout> indented by two
// spaces, CR LF after every line, the five predefined entities, <Lang/> for an empty value.
std::string SettingsFileBytes(std::u16string_view lang, std::u16string_view layout);

// Reads the root's Lang and Layout (any root name, letter case ignored, first of each name).
// Throws FileFormatError when the file is missing, not well-formed or lacks either value.
SavedChoice ReadSettingsFile(Files& files, const std::filesystem::path& path);

// Writes bytes to a temporary file beside path, flushes it and renames it over path; on any
// failure the temporary file is removed, path is untouched, and std::runtime_error carries the
// platform's reason.
void ReplaceFileAtomically(Files& files, const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavolt
