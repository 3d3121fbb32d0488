// The words a user chose from the candidates: each comes first the next time the same letters
// are typed. Bounded, so that years of typing cannot make it grow without end.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::casual {

class UserDictionary {
 public:
  static constexpr std::size_t kMaxChoices = 20000;

  // Remembers native (UTF-8) as the word for roman (ASCII letters, any case); the latest choice
  // for the same letters replaces an earlier one, and the oldest choice goes when the
  // dictionary is full. Anything but a word of letters on both sides is ignored.
  void Choose(std::string_view roman, std::string_view native);
  // The chosen word for roman, if any (a list, so that callers need not tell none apart).
  std::vector<std::string> ChoicesFor(std::string_view roman) const;
  void Forget() { choices_.clear(); }
  std::size_t size() const { return choices_.size(); }
  // later's choices, oldest first, as if made after these.
  void ChooseAll(const UserDictionary& later);

  // One "roman<TAB>native" line per choice, oldest first.
  std::string ToText() const;
  // Reads ToText's form. A line that is not a choice is skipped, and described in problems
  // ("line 3: ..."), so that a damaged file costs only its damaged lines.
  static UserDictionary FromText(std::string_view text, std::vector<std::string>& problems);

 private:
  struct Choice {
    std::string native;
    std::uint64_t order = 0;
  };
  using Entry = std::pair<const std::string, Choice>;
  std::vector<const Entry*> OldestFirst() const;

  std::map<std::string, Choice> choices_;
  std::uint64_t next_order_ = 0;
};

// The chosen words of each language apart, by the language's code ("hi", "ta"): a word chosen
// while typing one language is never offered in another.
class UserDictionaries {
 public:
  // The language's dictionary, made empty the first time.
  UserDictionary& For(std::string_view language) { return by_language_[std::string(language)]; }
  // The language's dictionary; null when nothing was chosen in it.
  const UserDictionary* Find(std::string_view language) const {
    const auto found = by_language_.find(language);
    return found == by_language_.end() ? nullptr : &found->second;
  }
  void Forget() { by_language_.clear(); }
  // later's choices of each language, as if made after these.
  void ChooseAll(const UserDictionaries& later) {
    for (const auto& [language, words] : later.by_language_)
      For(language).ChooseAll(words);
  }
  // The choices of every language.
  std::size_t size() const {
    std::size_t count = 0;
    for (const auto& [language, words] : by_language_)
      count += words.size();
    return count;
  }
  const std::map<std::string, UserDictionary, std::less<>>& Languages() const {
    return by_language_;
  }

 private:
  std::map<std::string, UserDictionary, std::less<>> by_language_;
};

}  // namespace kavolt::casual
