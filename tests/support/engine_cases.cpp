/*
 * Reads engine test cases from tab-separated files in the engine test data folder. ReadEngineCases
 * takes a file line by line, where the first field is a directive that adds a keymap entry, adds a
 * window, sets the text before the caret or adds a case; a line that fits none ends the read with
 * an error giving file and line number. EngineCaseNames lists the names that ReadEngineCases
 * accepts.
 */
#include "tests/support/engine_cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/utf.h"
#include "engine/window_policy.h"
#include "tests/support/test_files.h"

namespace kavolt::testing {
namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t'))
    fields.push_back(field);
  // getline yields nothing after a final tab, so "type", keys and an empty result would count as
  // two fields. Adding the empty one makes it three, as the directive needs.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// \n in a text is a new line.
std::u16string Text(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += field[i];
    }
  }
  return Utf8ToUtf16(text);
}

}  // namespace

EngineCaseFile ReadEngineCases(const std::string& name) {
  const std::filesystem::path path = TestData("engine/" + name + ".tsv");
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  // The keymap is a placeholder until all lines are read, so entry lines may also stand after the
  // cases that use them.
  EngineCaseFile file{name, KeymapTable({}, u"0439"), {}, {}};
  std::vector<KeymapEntry> entries;
  std::u16string before;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Skipped lines still advance number, which keeps it equal to the line in the file.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Fields(line);
    const auto fail = [&](const std::string& why) {
      return std::runtime_error(path.filename().string() + ":" + std::to_string(number) + ": " +
                                why);
    };
    const std::string& directive = fields[0];
    if (directive == "entry" && fields.size() == 3) {
      entries.push_back({Utf8ToUtf16(fields[1]), fields[2]});
    } else if (directive == "window" && (fields.size() == 2 || fields.size() == 3)) {
      file.windows.push_back(
          {Utf8ToUtf16(fields[1]), fields.size() == 3 ? Utf8ToUtf16(fields[2]) : std::u16string()});
    } else if (directive == "before" && fields.size() <= 2) {
      // Stays in force for the type lines that follow until the next before line; without a second
      // field it resets the text to empty.
      before = fields.size() == 2 ? Text(fields[1]) : std::u16string();
    } else if (directive == "type" && fields.size() == 3) {
      file.cases.push_back({number, before, fields[1], Text(fields[2])});
    } else {
      throw fail("\"" + directive + "\" with " + std::to_string(fields.size() - 1) +
                 " fields is no directive (entry, window, before, type)");
    }
  }
  file.keymap = KeymapTable(std::move(entries), u"0439");
  // A file that names no window is meant for all of them: a plain Edit window and one for each row
  // of kWindowPolicies.
  if (file.windows.empty()) {
    file.windows.push_back({u"Edit", u""});
    for (const WindowPolicyRow& row : kWindowPolicies)
      file.windows.push_back({std::u16string(row.window_class), std::u16string(row.title)});
  }
  return file;
}

std::vector<std::string> EngineCaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(TestData("engine")))
    if (entry.path().extension() == ".tsv") names.push_back(entry.path().stem().string());
  // Directory iteration has no specified order, so sorting keeps the list the same from run to
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kavolt::testing
