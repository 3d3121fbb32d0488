// The words the user took from the candidates, kept in their own profile between runs, each
// with the language it was chosen in: a first line that says what the file is, then one
// "language<TAB>roman<TAB>native" line per word, UTF-8, oldest first within each language.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "casual/user_dictionary.h"
#include "platform/platform.h"

namespace kavolt {

// The file, in the user's data folder (Files' and SystemInfo's GetUserDataFolder).
inline const std::filesystem::path kLearnedWordsFile =
    std::filesystem::path(u"Kavolt Writer") / u"Learned words.txt";

struct LearnedWords {
  casual::UserDictionaries words;
  // What was wrong with the file and where it was set aside; empty when it was sound or absent.
  std::string problem;
  // The file is there but what it holds is not all known: it could not be read, or it was
  // damaged and could not be set aside. Nothing may be written over it.
  bool hold = false;
  // The file was written by an older version, without languages: it is to be written again.
  bool older = false;
};

// Reads the file; a missing one is no words. One with a damaged line is set aside beside it as
// "<name>.bad" (so that the next save cannot overwrite what is there), and the words of its
// sound lines are kept; one that cannot be read is left as it is, to be held.
//
// An older file's lines said no language: each belongs to the language its script is written
// in, and a Devanagari word to devanagari_language (the Casual layout's in use, Hindi or
// Marathi). Without one, those words cannot be told apart and are dropped: the older file is
// set aside as "<name>.old" first, so that they stay on the disk.
LearnedWords ReadLearnedWords(Files& files, const std::filesystem::path& path,
                              std::string_view devanagari_language = {});

// The file's text for words.
std::string LearnedWordsText(const casual::UserDictionaries& words);

// Writes the words so that the old file stays whole until the new one has replaced it,
// creating the file's folder first. Throws std::runtime_error saying why it could not.
void WriteLearnedWords(Files& files, const std::filesystem::path& path,
                       const casual::UserDictionaries& words);

}  // namespace kavolt
