#include "keymaps/keymap_file.h"

#include <vector>

#include "casual/letter_names.h"
#include "engine/hex.h"
#include "engine/utf.h"
#include "keymaps/file_names.h"
#include "keymaps/xml_file.h"

namespace kavolt {
namespace {

// Empty text passes, having no group to fail; width must not be 0.
bool IsHexGroups(std::u16string_view text, std::size_t width) {
  if (text.size() % width != 0) return false;
  for (char16_t c : text) {
    // The range test has to come before the cast: cut to one byte, U+0141 would become 0x41, the
    // letter A, and pass for a hex digit.
    if (c > 0x7F || HexDigitValue(static_cast<char>(c)) < 0) return false;
  }
  return true;
}

// The first group of text that is not width hex digits, for the message.
std::string FirstBadGroup(std::u16string_view text, std::size_t width) {
  for (std::size_t at = 0; at < text.size(); at += width) {
    const std::u16string_view group = text.substr(at, width);
    if (group.size() < width || !IsHexGroups(group, width)) {
      // Groups count from 1: with width 2, "6B6G" is reported as group 2 "6G".
      return "group " + std::to_string(at / width + 1) + " \"" + Utf16ToUtf8(group) + "\"";
    }
  }
  return {};
}

const char* NodeKind(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_comment:
      return "a comment";
    case pugi::node_pi:
      return "a processing instruction";
    case pugi::node_pcdata:
    case pugi::node_cdata:
      return "text";
    default:
      return "not an element";
  }
}

// Reads one child of the entry list. It keeps a reference to the XmlFile and so must not outlive
// it; the position is carried along only for messages.
class EntryReader {
 public:
  EntryReader(const XmlFile& file, pugi::xml_node node, int position)
      : file_(file), node_(node), position_(position) {}

  KeymapEntry Read() const {
    // Anything but an element is refused, not skipped, so the position in a message is the place
    // among all the children the parser gives.
    if (node_.type() != pugi::node_element) {
      throw Fail(std::string("is ") + NodeKind(node_) + ", not an entry element");
    }
    const std::u16string output = Text("Output");
    const std::u16string input = Text("Input");
    Check(output, "Output", 4);
    Check(input, "Input", 2);
    // Input "6B" is stored as "k", but Output "0915" stays those four hex characters, merely
    // converted to UTF-8.
    return KeymapEntry{DecodeInput(input), Utf16ToUtf8(output)};
  }

 private:
  // Hands the error back instead of throwing it, so that it can also serve RequiredChildText as
  // its callback.
  FileFormatError Fail(const std::string& what) const {
    return file_.Error("entry " + std::to_string(position_) + " (line " +
                       std::to_string(file_.LineOf(node_)) + ") " + what);
  }

  std::u16string Text(const char* element) const {
    return RequiredChildText(node_, element, "",
                             [this](const std::string& what) { return Fail(what); });
  }

  void Check(std::u16string_view text, const char* element, std::size_t width) const {
    if (IsHexGroups(text, width)) return;
    // At most 64 code units are quoted, which keeps the message short when a long text is wrong.
    const std::string quoted = std::string("<") + element + "> \"" +
                               Utf16ToUtf8(text.substr(0, 64)) +
                               (text.size() > 64 ? "...\"" : "\"");
    const std::string rule = "it must be groups of " + std::to_string(width) +
                             " hexadecimal digits, one group per " +
                             (width == 4 ? "UTF-16 code unit" : "typed character");
    // The length is judged first, so the search for a bad group runs only on text that divides
    // evenly. With width 4, "091" is reported as having 3 characters.
    if (text.size() % width != 0) {
      throw Fail(quoted + " has " + std::to_string(text.size()) + " characters; " + rule);
    }
    throw Fail(quoted + ": " + FirstBadGroup(text, width) + " is not hexadecimal; " + rule);
  }

  const XmlFile& file_;
  pugi::xml_node node_;
  int position_;
};

std::u16string RequiredText(const XmlFile& file, pugi::xml_node parent, const char* parent_name,
                            const char* element) {
  return RequiredChildText(parent, element, std::string("<") + parent_name + "> ",
                           [&file](const std::string& what) { return file.Error(what); });
}

}  // namespace

std::u16string DecodeInput(std::u16string_view text) {
  std::u16string decoded;
  decoded.reserve(text.size() / 2);
  for (std::size_t at = 0; at + 2 <= text.size(); at += 2) {
    const int high = HexDigitValue(static_cast<char>(text[at]));
    const int low = HexDigitValue(static_cast<char>(text[at + 1]));
    // One bad digit empties the whole result, not just its own group. For "6B" the sum is 6 * 16 +
    // 11 = 107, which is "k".
    if (high < 0 || low < 0) return {};
    decoded += static_cast<char16_t>(high * 16 + low);
  }
  return decoded;
}

LoadedKeymap LoadKeymapFile(Files& files, const std::filesystem::path& path,
                            CasualModelCache* models) {
  const XmlFile file(files, path);
  const pugi::xml_node root = file.Root();
  const pugi::xml_node entries = FirstChildNoCase(root, "Entries");
  if (!entries) throw file.Error("has no <Entries>");
  const pugi::xml_node info = FirstChildNoCase(root, "Info");
  if (!info) throw file.Error("has no <Info>");
  std::u16string locale = RequiredText(file, info, "Info", "Locale");
  std::u16string display = RequiredText(file, info, "Info", "Display");
  // Empty: no picture.
  if (const std::string why = WhyNotBareFileName(display); !display.empty() && !why.empty()) {
    throw file.Error("<Display> \"" + Utf16ToUtf8(display.substr(0, 64)) +
                     "\" is no file name of the Display folder: " + why);
  }

  std::vector<KeymapEntry> read;
  int position = 0;
  for (pugi::xml_node node : entries.children()) {
    read.push_back(EntryReader(file, node, ++position).Read());
  }
  LoadedKeymap loaded{
      KeymapTable(std::move(read), std::move(locale)), std::move(display), nullptr, {}};
  if (const pugi::xml_node casual = FirstChildNoCase(info, "Casual")) {
    const std::u16string name = ElementText(casual);
    if (const std::string why = WhyNotBareFileName(name); !why.empty()) {
      throw file.Error("<Casual> \"" + Utf16ToUtf8(name.substr(0, 64)) +
                       "\" is no file name beside the keymap: " + why);
    }
    const std::filesystem::path model = path.parent_path() / std::filesystem::path(name);
    loaded.casual_language = Utf16ToUtf8(std::filesystem::path(name).stem().u16string());
    if (models) {
      if ((loaded.casual = models->Find(files, model))) return loaded;
    }
    const std::unique_ptr<std::istream> in = files.OpenFileToRead(model);
    if (!in)
      throw file.Error("its casual-typing model " + Utf16ToUtf8(name) + " cannot be opened (" +
                       files.LastErrorMessage() + ")");
    try {
      casual::Model casual_model = casual::Model::Read(*in);
      casual_model.SetLetterNames(casual::LetterNames::Of(loaded.casual_language));
      loaded.casual = std::make_shared<const casual::Model>(std::move(casual_model));
      if (models) models->Keep(files, model, loaded.casual);
    } catch (const casual::ModelError& error) {
      throw file.Error("its casual-typing model " + Utf16ToUtf8(name) +
                       " cannot be used: " + error.what());
    }
  }
  return loaded;
}

}  // namespace kavolt
