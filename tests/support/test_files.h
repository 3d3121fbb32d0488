// Where tests find their fixtures, and a scratch folder per test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kavolt::testing {

// tests/data, as copied beside the test binary.
std::filesystem::path TestData(std::string_view relative = {});

// A fresh folder, removed again when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The machine's own files, through which tests read their fixtures as the program reads files.
Files& LocalFiles();

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// A keymap file's text with the given Info values and entries written as raw XML.
std::string KeymapXml(
    std::string_view lang, std::string_view layout,
    std::string_view entries_xml = "<E><Input>6B</Input><Output>0915</Output></E>",
    std::string_view locale = "0439");

}  // namespace kavolt::testing
