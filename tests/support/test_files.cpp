/*
 * Gives tests their fixture paths, file helpers and keymap text. Fixtures are looked up beside the
 * running binary, so the working directory does not matter. The file helpers throw when a file
 * cannot be opened, which stops a test at the cause, while clearing away a scratch folder never
 * throws.
 */
#include "tests/support/test_files.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "simulation/typing_platform.h"

namespace kavolt::testing {

std::filesystem::path TestData(std::string_view relative) {
  static const std::filesystem::path data =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data";
  return relative.empty() ? data : data / relative;
}

Files& LocalFiles() {
  static TypingPlatform files;
  return files;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kavolt-test-XXXXXX").string();
  // mkdtemp replaces the six X's inside pattern itself, so pattern holds the folder's real name
  // only after this call.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // Given an error_code, remove_all reports a failure there instead of throwing, which in a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed too, so this one check covers both opening and writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string KeymapXml(std::string_view lang, std::string_view layout, std::string_view entries_xml,
                      std::string_view locale) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Keymap>\n  <Info><Lang>";
  xml += lang;
  xml += "</Lang><Layout>";
  xml += layout;
  xml += "</Layout><Locale>";
  xml += locale;
  xml += "</Locale><Display>picture.jpg</Display></Info>\n  <Entries>";
  // Nothing is escaped here, so a caller can pass whole elements but must keep them well formed.
  xml += entries_xml;
  xml += "</Entries>\n</Keymap>\n";
  return xml;
}

}  // namespace kavolt::testing
