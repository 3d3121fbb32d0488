// The words the user took from the candidates, kept in their own profile between runs: one
// "roman<TAB>native" line per word, UTF-8, oldest first.
#pragma once

#include <filesystem>
#include <string>

#include "casual/user_dictionary.h"
#include "platform/platform.h"

namespace kavolt {

// The file, in the user's data folder (Files' and SystemInfo's GetUserDataFolder).
inline const std::filesystem::path kLearnedWordsFile =
    std::filesystem::path(u"Kavolt Writer") / u"Learned words.txt";

struct LearnedWords {
  casual::UserDictionary words;
  // What was wrong with the file and where it was set aside; empty when it was sound or absent.
  std::string problem;
  // The file is there but what it holds is not all known: it could not be read, or it was
  // damaged and could not be set aside. Nothing may be written over it.
  bool hold = false;
};

// Reads the file; a missing one is no words. One with a damaged line is set aside beside it as
// "<name>.bad" (so that the next save cannot overwrite what is there), and the words of its
// sound lines are kept; one that cannot be read is left as it is, to be held.
LearnedWords ReadLearnedWords(Files& files, const std::filesystem::path& path);

// Writes the words so that the old file stays whole until the new one has replaced it,
// creating the file's folder first. Throws std::runtime_error saying why it could not.
void WriteLearnedWords(Files& files, const std::filesystem::path& path,
                       const casual::UserDictionary& words);

}  // namespace kavolt
