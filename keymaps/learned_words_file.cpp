/*
 * Keeps the user's learned words in a tab-separated text file and decides what becomes of a file
 * that is not wholly understood. Reading sorts each line into one of three outcomes: a word taken,
 * an older word whose language is unknown, or a damaged line. Those outcomes settle whether the
 * file stays, is renamed, or is held. Writing builds the whole text first and then replaces the
 * file. It does not look at the hold flag, so a caller must check that before saving.
 */
#include "keymaps/learned_words_file.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "casual/text_lines.h"
#include "engine/utf.h"
#include "keymaps/settings_file.h"

namespace kavolt {

namespace {

// Starts with "#", which is how the reader knows to skip it.
constexpr std::string_view kHeader =
    "# Kavolt Writer's learned words: language, Latin letters, word";

// The language a word of an older file belongs to, by the script its first letter is in;
// empty for Devanagari, which two of them write.
std::string_view LanguageOfScript(std::string_view native) {
  std::size_t at = 0;
  char32_t first = 0;
  try {
    first = DecodeUtf8(native, at);
  } catch (const Utf8Error&) {
    return {};
  }
  struct Block {
    char32_t from;
    std::string_view language;
  };
  static constexpr Block kBlocks[] = {{0x0980, "bn"}, {0x0A00, "pa"}, {0x0A80, "gu"},
                                      {0x0B00, "or"}, {0x0B80, "ta"}, {0x0C00, "te"},
                                      {0x0C80, "kn"}, {0x0D00, "ml"}};
  for (const Block& block : kBlocks) {
    // Each block covers 0x80 code points. U+0B95 lies from 0x0B80 up to but not including 0x0C00,
    // so it gives "ta".
    if (first >= block.from && first < block.from + 0x80) return block.language;
  }
  return {};
}

// Text that is not UTF-8 counts as not Devanagari; LanguageOfScript then gives no language for it
// either, and the word is dropped.
bool IsDevanagari(std::string_view native) {
  std::size_t at = 0;
  try {
    const char32_t first = DecodeUtf8(native, at);
    return first >= 0x0900 && first < 0x0980;
  } catch (const Utf8Error&) {
    return false;
  }
}

bool IsLanguageCode(std::string_view code) {
  return code.size() >= 2 && code.size() <= 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

LearnedWords ReadLearnedWords(Files& files, const std::filesystem::path& path,
                              std::string_view devanagari_language) {
  LearnedWords learned;
  // Told apart from a file that exists but cannot be read: an absent file sets no hold, so a first
  // save may create it.
  if (!files.FileExists(path)) return learned;
  const std::string name = Utf16ToUtf8(path.u16string());
  const std::optional<std::string> text = files.ReadWholeFile(path);
  if (!text) {
    learned.problem =
        name + ": it cannot be read (" + files.LastErrorMessage() + "); it is left as it is";
    learned.hold = true;
    return learned;
  }
  std::vector<std::string> problems;
  std::size_t dropped = 0;
  casual::ForEachLine(*text, [&](std::size_t number, std::string_view line) {
    if (line.starts_with('#')) return;
    std::vector<std::string_view> fields;
    // Splits at every tab and keeps empty fields, so "hi", two tabs and a word make three fields,
    // the middle one empty.
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    const auto bad = [&] {
      problems.push_back("line " + std::to_string(number) +
                         ": not a language, Latin letters, a tab and a word");
    };
    std::string_view language;
    std::string_view roman;
    std::string_view native;
    // Three fields whose first is no language code match neither this branch nor the next, and end
    // as a damaged line.
    if (fields.size() == 3 && IsLanguageCode(fields[0])) {
      language = fields[0];
      roman = fields[1];
      native = fields[2];
    } else if (fields.size() == 2) {
      // A single line of two fields marks the whole file as older, even among lines that name
      // their language.
      learned.older = true;
      roman = fields[0];
      native = fields[1];
      language = IsDevanagari(native) ? devanagari_language : LanguageOfScript(native);
      if (language.empty()) {
        ++dropped;
        return;
      }
    } else {
      bad();
      return;
    }
    casual::UserDictionary& words = learned.words.For(language);
    words.Choose(roman, native);
    // What is not a word of letters on both sides is not taken.
    if (words.ChoicesFor(roman) != std::vector<std::string>{std::string(native)}) bad();
  });
  // Damage takes precedence: a file with both damaged lines and dropped words is renamed once, to
  // ".bad", and still holds them all.
  if (problems.empty()) {
    if (dropped == 0) return learned;
    // The words that cannot be told apart stay on the disk, beside the file written anew.
    std::filesystem::path older = path;
    // Appends to the full name, giving "Learned words.txt.old"; the existing extension is kept.
    older += ".old";
    // A successful move leaves problem empty and hold false, so nothing is reported and the
    // remaining words can be saved anew.
    if (!files.MoveFileExW(path, older)) {
      learned.problem = name + ": " + std::to_string(dropped) +
                        " words of an older version could not be given a language, and the "
                        "file could not be set aside (" +
                        files.LastErrorMessage() + "), so it is left as it is";
      learned.hold = true;
    }
    return learned;
  }
  std::filesystem::path aside = path;
  aside += ".bad";
  learned.problem = name + ": " + problems.front();
  // Only the first problem is spelled out; three of them end in "(and 2 more)".
  if (problems.size() > 1)
    learned.problem += " (and " + std::to_string(problems.size() - 1) + " more)";
  if (files.MoveFileExW(path, aside)) {
    learned.problem += "; it was set aside as \"" + Utf16ToUtf8(aside.u16string()) + "\"";
  } else {
    // Kept where it is, whole: a save would replace what could not be set aside.
    learned.problem +=
        "; it could not be set aside (" + files.LastErrorMessage() + "), so it is left as it is";
    learned.hold = true;
  }
  return learned;
}

// The reverse of reading: each dictionary gives its own lines, and the language and a tab are put
// before each. With no words the result is the header line alone.
std::string LearnedWordsText(const casual::UserDictionaries& words) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& entry : words.Languages()) {
    const std::string& language = entry.first;
    casual::ForEachLine(entry.second.ToText(), [&](std::size_t, std::string_view line) {
      text += language;
      text += '\t';
      text += line;
      text += '\n';
    });
  }
  return text;
}

void WriteLearnedWords(Files& files, const std::filesystem::path& path,
                       const casual::UserDictionaries& words) {
  // The folder comes first, and a failure here throws before the words file is touched.
  if (!files.CreateDirectoryW(path.parent_path())) {
    throw std::runtime_error("Cannot create folder \"" +
                             Utf16ToUtf8(path.parent_path().u16string()) + "\". " +
                             files.LastErrorMessage());
  }
  ReplaceFileAtomically(files, path, LearnedWordsText(words));
}

}  // namespace kavolt
