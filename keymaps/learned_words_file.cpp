#include "keymaps/learned_words_file.h"

#include <stdexcept>
#include <vector>

#include "engine/utf.h"
#include "keymaps/settings_file.h"

namespace kavolt {

LearnedWords ReadLearnedWords(Files& files, const std::filesystem::path& path) {
  LearnedWords learned;
  if (!files.FileExists(path)) return learned;
  const std::string name = Utf16ToUtf8(path.u16string());
  std::vector<std::string> problems;
  if (const std::optional<std::string> text = files.ReadWholeFile(path)) {
    learned.words = casual::UserDictionary::FromText(*text, problems);
    if (problems.empty()) return learned;
  } else {
    learned.problem =
        name + ": it cannot be read (" + files.LastErrorMessage() + "); it is left as it is";
    learned.hold = true;
    return learned;
  }
  std::filesystem::path aside = path;
  aside += ".bad";
  learned.problem = name + ": " + problems.front();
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

void WriteLearnedWords(Files& files, const std::filesystem::path& path,
                       const casual::UserDictionary& words) {
  if (!files.CreateDirectoryW(path.parent_path())) {
    throw std::runtime_error("Cannot create folder \"" +
                             Utf16ToUtf8(path.parent_path().u16string()) + "\". " +
                             files.LastErrorMessage());
  }
  ReplaceFileAtomically(files, path, words.ToText());
}

}  // namespace kavolt
