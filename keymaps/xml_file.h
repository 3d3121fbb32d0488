// Reading the program's XML files: keymaps and the settings file. Element names match without
// regard to letter case and the first of a name counts; values are the decoded element text.
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kavolt {

// Why a file cannot be used, in words its author can act on: the file, where, and what.
class FileFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is there but could not be read (access denied, a network drive not reachable): what
// it holds is unknown, not wrong.
class FileUnreadableError : public FileFormatError {
 public:
  using FileFormatError::FileFormatError;
};

class XmlFile {
 public:
  // Reads the file through files and parses it; throws FileFormatError naming the file (by
  // name) when it cannot be read, is not well-formed XML or has no root element. Comments and
  // processing instructions are kept as nodes; white space between elements is not.
  XmlFile(Files& files, const std::filesystem::path& path);

  pugi::xml_node Root() const { return document_.document_element(); }
  // The file's bare name, as messages name it.
  const std::string& Name() const { return name_; }
  // The line (from 1) on which a node starts.
  int LineOf(pugi::xml_node node) const;

  // A FileFormatError "<file>: <what>".
  FileFormatError Error(std::string_view what) const;

 private:
  std::string name_;
  std::string text_;
  pugi::xml_document document_;
};

// The first child element named name, letter case ignored; null when there is none.
pugi::xml_node FirstChildNoCase(pugi::xml_node parent, std::string_view name);

// The element's decoded text as UTF-16; throws Utf8Error for text that is not UTF-8.
std::u16string ElementText(pugi::xml_node element);

// The text of parent's first child element named element. When there is none, throws what
// error makes of where + "has no <element>"; when its text is not UTF-8, of
// "<element> is not UTF-8 text".
std::u16string RequiredChildText(pugi::xml_node parent, const std::string& element,
                                 const std::string& where,
                                 const std::function<FileFormatError(const std::string&)>& error);

}  // namespace kavolt
