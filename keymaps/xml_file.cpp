/*
 * Loads a file into a pugixml tree and looks up elements in it, turning failures into
 * FileFormatError messages that name the file. The raw text is kept beside the tree because line
 * numbers are found by counting line feeds in it up to a node's or an error's offset.
 */
#include "keymaps/xml_file.h"

#include <algorithm>
#include <optional>

#include "engine/utf.h"

namespace kavolt {
namespace {

// Comments and processing instructions become nodes too, so code that walks children has to check
// the node type.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

XmlFile::XmlFile(Files& files, const std::filesystem::path& path)
    : name_(Utf16ToUtf8(path.filename().u16string())) {
  std::optional<std::string> bytes = files.ReadWholeFile(path);
  if (!bytes) {
    throw FileUnreadableError(name_ + ": cannot be opened (" + files.LastErrorMessage() + ")");
  }
  text_ = std::move(*bytes);
  const pugi::xml_parse_result parsed =
      document_.load_buffer(text_.data(), text_.size(), kParseOptions, pugi::encoding_auto);
  // Tested before the general failure, since pugixml counts this status as one too; an empty file
  // also ends here.
  if (parsed.status == pugi::status_no_document_element) throw Error("has no root element");
  if (!parsed) {
    const std::string_view before(text_.data(),
                                  std::min(text_.size(), static_cast<std::size_t>(parsed.offset)));
    throw Error("is not well-formed XML: " + std::string(parsed.description()) + " at line " +
                std::to_string(std::count(before.begin(), before.end(), '\n') + 1));
  }
}

int XmlFile::LineOf(pugi::xml_node node) const {
  const std::ptrdiff_t offset = node.offset_debug();
  if (offset < 0) return 0;
  const auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, std::ssize(text_));
  return static_cast<int>(std::count(text_.begin(), end, '\n') + 1);
}

FileFormatError XmlFile::Error(std::string_view what) const {
  return FileFormatError(name_ + ": " + std::string(what));
}

pugi::xml_node FirstChildNoCase(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view child_name = child.name();
    // Comparing both ranges to their ends checks the length as well, so "Lang" matches "LANG" but
    // not "Language". Letters outside ASCII must match exactly.
    if (std::equal(child_name.begin(), child_name.end(), name.begin(), name.end(),
                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); })) {
      return child;
    }
  }
  return {};
}

// An element without text gives an empty string, so <Lang/> reads back as an empty value.
std::u16string ElementText(pugi::xml_node element) { return Utf8ToUtf16(element.text().get()); }

std::u16string RequiredChildText(pugi::xml_node parent, const std::string& element,
                                 const std::string& where,
                                 const std::function<FileFormatError(const std::string&)>& error) {
  const pugi::xml_node child = FirstChildNoCase(parent, element);
  // Only a missing element is an error here; one that is present but empty passes.
  if (!child) throw error(where + "has no <" + element + ">");
  try {
    return ElementText(child);
  } catch (const Utf8Error&) {
    throw error("<" + element + "> is not UTF-8 text");
  }
}

}  // namespace kavolt
