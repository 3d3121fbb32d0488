/*
 * Keeps one native word per lower-cased roman key, stamped from a rising counter that serves as
 * its age. Choose is the one way in: ChooseAll and FromText replay their input through it, so its
 * checks, replacement and size bound hold for them too. The stamps are not written out; line order
 * carries the age, so ToText must write oldest first.
 */
#include "casual/user_dictionary.h"

#include <algorithm>

#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/text_lines.h"

namespace kavolt::casual {
namespace {

// A native word: valid UTF-8 without control characters, spaces or tabs.
bool IsWord(std::string_view native) {
  if (native.empty() || NativeUnits(native).empty()) return false;
  // The cast matters where char is signed: bytes of multi-byte UTF-8 would compare as negative and
  // be refused.
  return std::none_of(native.begin(), native.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

void UserDictionary::Choose(std::string_view roman, std::string_view native) {
  std::string letters = LowerLetters(roman);
  if (letters.empty() || !IsWord(native)) return;
  // Choosing the same letters again also renews the stamp, so the entry becomes the newest.
  choices_[std::move(letters)] = {std::string(native), next_order_++};
  // A call adds at most one entry, so one erase restores the bound; the new entry has the highest
  // stamp and stays.
  if (choices_.size() > kMaxChoices) {
    const auto oldest = std::min_element(
        choices_.begin(), choices_.end(),
        [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    choices_.erase(oldest);
  }
}

std::vector<std::string> UserDictionary::ChoicesFor(std::string_view roman) const {
  const auto found = choices_.find(LowerLetters(roman));
  if (found == choices_.end()) return {};
  return {found->second.native};
}

std::vector<const UserDictionary::Entry*> UserDictionary::OldestFirst() const {
  std::vector<const Entry*> in_order;
  for (const Entry& entry : choices_)
    in_order.push_back(&entry);
  std::sort(in_order.begin(), in_order.end(),
            [](const Entry* a, const Entry* b) { return a->second.order < b->second.order; });
  return in_order;
}

void UserDictionary::ChooseAll(const UserDictionary& later) {
  for (const Entry* entry : later.OldestFirst())
    Choose(entry->first, entry->second.native);
}

std::string UserDictionary::ToText() const {
  std::string text;
  for (const Entry* entry : OldestFirst())
    text += entry->first + '\t' + entry->second.native + '\n';
  return text;
}

UserDictionary UserDictionary::FromText(std::string_view text, std::vector<std::string>& problems) {
  UserDictionary dictionary;
  ForEachLine(text, [&](std::size_t line_number, std::string_view line) {
    const std::size_t tab = line.find('\t');
    const std::string_view roman = line.substr(0, tab);
    // With "a<TAB>b<TAB>c" the native part is "b<TAB>c", which IsWord refuses for its tab.
    const std::string_view native = tab == std::string_view::npos ? "" : line.substr(tab + 1);
    const std::string letters = LowerLetters(roman);
    if (tab == std::string_view::npos || letters.empty() || !IsWord(native)) {
      problems.push_back("line " + std::to_string(line_number) +
                         ": not Latin letters, a tab and a word");
      return;
    }
    dictionary.Choose(letters, native);
  });
  return dictionary;
}

}  // namespace kavolt::casual
