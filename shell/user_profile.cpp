#include "shell/user_profile.h"

#include <utility>

#include "engine/utf.h"
#include "keymaps/learned_words_file.h"
#include "keymaps/xml_file.h"

namespace kavolt {

UserProfile::UserProfile(Platform& platform, Hosts hosts)
    : platform_(platform), hosts_(std::move(hosts)), saves_([this](const std::string& error) {
        if (hosts_.report_error) hosts_.report_error(error);
      }) {}

Preferences UserProfile::ReadPreferences() {
  Preferences preferences;
  const std::filesystem::path folder = platform_.GetUserDataFolder();
  if (folder.empty()) return preferences;
  preferences_file_ = folder / kPreferencesFile;
  if (!platform_.FileExists(preferences_file_)) return preferences;
  const std::u16string problem =
      u"Your preferences could not be read, so the defaults are used.\n\n";
  try {
    return ReadPreferencesFile(platform_, preferences_file_);
  } catch (const FileUnreadableError& error) {
    // What it holds is unknown: left as it is, and never written over unread.
    preferences_held_ = true;
    preferences_when_held_ = preferences;
    hosts_.tell(problem + Utf8ToUtf16(error.what()) + kHeldFileNote);
  } catch (const FileFormatError& error) {
    // Set aside, so that the message comes once and a later save keeps what was there; what
    // cannot be set aside is not replaced either.
    std::filesystem::path aside = preferences_file_;
    aside += ".bad";
    const bool moved = platform_.MoveFileExW(preferences_file_, aside);
    preferences_held_ = !moved;
    preferences_when_held_ = preferences;
    hosts_.tell(
        problem + Utf8ToUtf16(error.what()) +
        (moved ? u"\n\nThe file was set aside as \"" + aside.u16string() + u"\"." : kHeldFileNote));
  }
  return preferences;
}

casual::UserDictionaries UserProfile::ReadLearnedWords(const std::string& devanagari_language) {
  const std::filesystem::path folder = platform_.GetUserDataFolder();
  if (folder.empty()) return {};
  learned_words_file_ = folder / kLearnedWordsFile;
  LearnedWords learned =
      kavolt::ReadLearnedWords(platform_, learned_words_file_, devanagari_language);
  learned_words_held_ = learned.hold;
  // Written again with their languages; a damaged file's sound lines, now that it has been
  // set aside.
  if (learned.older || !learned.problem.empty())
    SaveLearnedWords(learned.words, devanagari_language);
  if (!learned.problem.empty()) {
    hosts_.tell(u"The learned words could not all be read: " + Utf8ToUtf16(learned.problem) +
                u".\n\nTyping goes on with the words that could be read." +
                (learned.hold ? kHeldFileNote : u""));
  }
  return std::move(learned.words);
}

void UserProfile::SavePreferences(const Preferences& preferences) {
  if (preferences_file_.empty()) return;
  if (preferences_held_) return ReadHeldPreferencesAgain();
  saves_.Save("preferences", [this, preferences] {
    WritePreferencesFile(platform_, preferences_file_, preferences);
  });
}

void UserProfile::SaveLearnedWords(const casual::UserDictionaries& words,
                                   const std::string& devanagari_language) {
  if (learned_words_file_.empty()) return;
  if (learned_words_held_) return ReadHeldLearnedWordsAgain(devanagari_language);
  saves_.Save("learned words",
              [this, words] { WriteLearnedWords(platform_, learned_words_file_, words); });
}

void UserProfile::ForgetLearnedWords() {
  if (learned_words_held_) learned_words_forgotten_ = true;
}

void UserProfile::ReadHeldFilesAgain(const std::string& devanagari_language) {
  if (preferences_held_) ReadHeldPreferencesAgain();
  if (learned_words_held_) ReadHeldLearnedWordsAgain(devanagari_language);
}

void UserProfile::ReadHeldPreferencesAgain() {
  saves_.Save("preferences", [this] {
    Preferences read;
    if (platform_.FileExists(preferences_file_)) {
      try {
        read = ReadPreferencesFile(platform_, preferences_file_);
      } catch (const FileUnreadableError&) {
        return;  // still held
      } catch (const FileFormatError&) {
        std::filesystem::path aside = preferences_file_;
        aside += ".bad";
        if (!platform_.MoveFileExW(preferences_file_, aside)) return;
      }
    }
    {
      const std::lock_guard<std::mutex> lock(read_mutex_);
      preferences_read_ = std::move(read);
    }
    hosts_.held_file_read();
  });
}

void UserProfile::ReadHeldLearnedWordsAgain(const std::string& devanagari_language) {
  saves_.Save("learned words", [this, devanagari_language] {
    LearnedWords read =
        kavolt::ReadLearnedWords(platform_, learned_words_file_, devanagari_language);
    if (read.hold) return;
    {
      const std::lock_guard<std::mutex> lock(read_mutex_);
      learned_words_read_ = std::move(read.words);
    }
    hosts_.held_file_read();
  });
}

std::optional<Preferences> UserProfile::JoinedPreferences(const Preferences& mine) {
  std::optional<Preferences> read;
  {
    const std::lock_guard<std::mutex> lock(read_mutex_);
    read.swap(preferences_read_);
  }
  if (!read || !preferences_held_) return std::nullopt;
  preferences_held_ = false;
  return MergePreferences(preferences_when_held_, mine, *read);
}

std::optional<casual::UserDictionaries> UserProfile::JoinedLearnedWords(
    const casual::UserDictionaries& mine) {
  std::optional<casual::UserDictionaries> read;
  {
    const std::lock_guard<std::mutex> lock(read_mutex_);
    read.swap(learned_words_read_);
  }
  if (!read || !learned_words_held_) return std::nullopt;
  learned_words_held_ = false;
  if (learned_words_forgotten_) return mine;
  // A choice made meanwhile is the latest for its letters.
  read->ChooseAll(mine);
  return read;
}

}  // namespace kavolt
