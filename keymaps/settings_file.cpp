/*
 * Converts the saved choice to and from its XML form, and replaces a file on disk by way of a
 * temporary one. The replacing step takes finished bytes and knows nothing of their content, so a
 * caller can build them early and write them later.
 */
#include "keymaps/settings_file.h"

#include <optional>
#include <stdexcept>

#include "engine/utf.h"
#include "keymaps/xml_file.h"

namespace kavolt {
namespace {

// Works on UTF-8 bytes. The bytes of a multi-byte character are all 0x80 or above, so none can be
// mistaken for one of the five: "A&B" becomes "A&amp;B".
void AppendEscaped(std::string& out, std::u16string_view text) {
  for (char c : Utf16ToUtf8(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

void AppendElement(std::string& out, const char* name, std::u16string_view text) {
  out += "  <";
  out += name;
  if (text.empty()) {
    out += "/>\r\n";
    return;
  }
  out += '>';
  AppendEscaped(out, text);
  out += "</";
  out += name;
  out += ">\r\n";
}

}  // namespace

std::string SettingsFileBytes(std::u16string_view lang, std::u16string_view layout) {
  std::string out = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Settings>\r\n";
  AppendElement(out, "Lang", lang);
  AppendElement(out, "Layout", layout);
  out += "</Settings>\r\n";
  return out;
}

SavedChoice ReadSettingsFile(Files& files, const std::filesystem::path& path) {
  const XmlFile file(files, path);
  SavedChoice choice;
  // Puts the file's name in front, so a missing value reads like "Settings.xml: has no <Layout>".
  const auto error = [&file](const std::string& what) { return file.Error(what); };
  for (auto [element, text] : {std::pair{"Lang", &choice.Lang}, {"Layout", &choice.Layout}}) {
    *text = RequiredChildText(file.Root(), element, "", error);
  }
  return choice;
}

void ReplaceFileAtomically(Files& files, const std::filesystem::path& path,
                           std::string_view bytes) {
  std::filesystem::path temporary = path;
  // Appended to the full name, as in "Settings.xml.new", which keeps the file in the same folder
  // for the rename.
  temporary += ".new";
  auto fail = [&](const std::string& what) {
    return std::runtime_error(what + " \"" + Utf16ToUtf8(temporary.u16string()) + "\". " +
                              files.LastErrorMessage());
  };
  const FileHandle file = files.CreateFileW(temporary);
  if (!file) throw fail("Cannot create file");
  // Each reason is taken right after the call that failed, before cleaning up can change it.
  std::optional<std::runtime_error> error;
  if (!files.WriteFile(file, bytes) || !files.FlushFileBuffers(file)) {
    error = fail("Cannot write file");
  }
  // CloseHandle stands first in the test so that the handle is closed even after a failed write;
  // the earlier error is then kept.
  if (!files.CloseHandle(file) && !error) error = fail("Cannot write file");
  if (!error && !files.MoveFileExW(temporary, path)) {
    error = std::runtime_error("Cannot replace file \"" + Utf16ToUtf8(path.u16string()) + "\". " +
                               files.LastErrorMessage());
  }
  if (error) {
    files.DeleteFileW(temporary);
    throw *error;
  }
}

}  // namespace kavolt
