// The user's own files in their profile, Preferences.xml and the learned words: read at
// start-up, saved on one worker in the order asked, and never written over unread. A file that
// is there but cannot be read, or is damaged and cannot be set aside, is held: the changes are
// kept by the caller and joined with what the file holds once it can be read again.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "keymaps/learned_words_file.h"
#include "keymaps/preferences_file.h"
#include "platform/platform.h"
#include "shell/save_worker.h"

namespace kavolt {

// Told with a file of the user's that is left as it is.
inline constexpr const char16_t* kHeldFileNote =
    u"\n\nNothing is written over the file: your changes are kept, and joined with what it "
    u"holds as soon as it can be read.";

class UserProfile {
 public:
  struct Hosts {
    // Shows the user a problem with a file, once.
    std::function<void(const std::u16string&)> tell;
    // A held file has been read (called on the saves' worker): the caller asks for the joined
    // state from its own thread.
    std::function<void()> held_file_read;
    // What a save threw (called on the saves' worker).
    std::function<void(const std::string&)> report_error;
  };
  UserProfile(Platform& platform, Hosts hosts);

  // Preferences.xml: the defaults when there is none, the system gives no folder, or the file
  // cannot be used (told once; a damaged file is set aside).
  Preferences ReadPreferences();
  // The learned words; an older file's Devanagari words are devanagari_language's (empty: they
  // cannot be told apart). A damaged file is set aside and its sound lines written back.
  casual::UserDictionaries ReadLearnedWords(const std::string& devanagari_language);

  // Saves the state given off the caller's thread; a held file is read again instead.
  void SavePreferences(const Preferences& preferences);
  void SaveLearnedWords(const casual::UserDictionaries& words,
                        const std::string& devanagari_language);
  // Every learned word was forgotten: a held file's words go too when it is joined.
  void ForgetLearnedWords();

  // The held file as read again, joined with mine (what is in use): a preference changed since
  // the file was held is mine, the rest the file's; a word chosen meanwhile is the latest for
  // its letters. None while the file has not been read since. The file is held no more.
  std::optional<Preferences> JoinedPreferences(const Preferences& mine);
  std::optional<casual::UserDictionaries> JoinedLearnedWords(const casual::UserDictionaries& mine);

  bool Holding() const { return preferences_held_ || learned_words_held_; }
  // Reads the held files again, as a save would.
  void ReadHeldFilesAgain(const std::string& devanagari_language);
  // The worker, for the program's other files (Settings.xml).
  SaveWorker& Saves() { return saves_; }

 private:
  void ReadHeldPreferencesAgain();
  void ReadHeldLearnedWordsAgain(const std::string& devanagari_language);

  Platform& platform_;
  Hosts hosts_;
  // Empty when the system gives no folder for them.
  std::filesystem::path preferences_file_;
  std::filesystem::path learned_words_file_;
  bool preferences_held_ = false;
  bool learned_words_held_ = false;
  Preferences preferences_when_held_;     // what was in use when the file was held
  bool learned_words_forgotten_ = false;  // while held: the file's words go too
  std::mutex read_mutex_;                 // the slots are filled on the saves' worker
  std::optional<Preferences> preferences_read_;
  std::optional<casual::UserDictionaries> learned_words_read_;
  SaveWorker saves_;  // last: its thread starts once the rest is ready
};

}  // namespace kavolt
