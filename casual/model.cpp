/*
 * Prepares a model's lookup tables and turns a romanized word into a ranked list of native
 * spellings. The constructor builds the lexicon, validates, and only then builds the lookups,
 * which index units_ by the tokens' units and need the lexicon's root. Candidates puts the user's
 * own choices first, then the word read as letter names, then what Score finds, ordered by Combine
 * and, within a text, by the words before. The model's identity changes with its lookups or
 * weights, which tells a SearchState whether its kept work still applies.
 */
#include "casual/model.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

#include "casual/beam_search.h"
#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/user_dictionary.h"

namespace kavolt::casual {
namespace {

// What is wrong is named only when it is: a model has a million parts to check.
void Check(bool condition, const char* what) {
  if (!condition) throw ModelError(what);
}

}  // namespace

Model::Model(std::vector<std::string> units, std::vector<Token> tokens, BackoffNgram spelling,
             BackoffNgram native, std::vector<Word> words, Weights weights)
    : units_(std::move(units)),
      tokens_(std::move(tokens)),
      spelling_(std::move(spelling)),
      native_(std::move(native)),
      weights_(weights) {
  // Unit numbers are narrowed to 16 bits in the trie's nodes and in the lookups below, so this
  // must come before the trie is built.
  Check(units_.size() <= 0xFFFF, "the model has too many units");
  lexicon_ = LexiconTrie(units_, words);
  Validate();
  BuildLookups();
}

void Model::Validate() const {
  // Tokens 0 and 1 are the word's start and end, so they must exist even if no other does.
  Check(tokens_.size() >= 2, "the model has no tokens");
  for (std::size_t i = 0; i < tokens_.size(); ++i)
    if (tokens_[i].unit >= units_.size())
      throw ModelError("token " + std::to_string(i) + " names no unit");
  lexicon_.Validate(units_.size());
}

void Model::RenewIdentity() {
  // A search state names the model it searched by this, not by its address, which a model
  // made later may have again.
  static std::atomic<std::uint64_t> models_made{0};
  // The first identity is 1, so the 0 of a fresh search state matches no model. The counter is
  // atomic so that models made on different threads still get different numbers.
  identity_ = ++models_made;
}

void Model::SetWeights(const Weights& weights) {
  weights_ = weights;
  RenewIdentity();  // what a search keeps depends on the beams
}

void Model::BuildLookups() {
  RenewIdentity();
  // The units written with a joiner after their virama, by the unit they are spelled as.
  std::map<std::string_view, std::uint32_t> unit_ids;
  // The keys are views into units_, which must not change while the map is in use.
  for (std::size_t u = 1; u < units_.size(); ++u)
    unit_ids.emplace(units_[u], static_cast<std::uint32_t>(u));
  joined_units_.assign(units_.size(), {});
  native_units_.resize(units_.size());
  // Each unit stands for itself unless the loop below finds that it is another unit written with a
  // joiner.
  for (std::size_t u = 0; u < units_.size(); ++u)
    native_units_[u] = static_cast<std::uint16_t>(u);
  for (std::size_t u = 1; u < units_.size(); ++u) {
    const std::string_view spelled_as = SpelledAs(units_[u]);
    const auto spelled = spelled_as.empty() ? unit_ids.end() : unit_ids.find(spelled_as);
    if (spelled == unit_ids.end()) continue;
    // If unit 7 is spelled as unit 3, native_units_[7] becomes 3 and 7 takes the first free place
    // in joined_units_[3].
    native_units_[u] = static_cast<std::uint16_t>(spelled->second);
    // A file may name a unit twice: the first two count.
    auto& joined = joined_units_[spelled->second];
    // 0 marks a free place, which works because unit 0 is never entered here. Once the places are
    // full, further units are left out.
    const auto free = std::find(joined.begin(), joined.end(), std::uint16_t{0});
    if (free != joined.end()) *free = static_cast<std::uint16_t>(u);
  }
  chunks_ = ChunkIndex(tokens_, spelling_);
  token_edges_.assign(tokens_.size(), 0);
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    const std::string& unit = units_[tokens_[i].unit];
    if (EndsInVirama(unit)) token_edges_[i] |= kEndsInVirama;
    if (NeedsAConsonant(unit)) token_edges_[i] |= kNeedsAConsonant;
    if (EndsInSign(unit)) token_edges_[i] |= kEndsInSign;
    if (tokens_[i].chunk.empty() && EndsInNasalSign(unit)) token_edges_[i] |= kSilentNasalSign;
    // No lexicon path starts with this token's unit, so a hypothesis that begins with it is
    // outside the lexicon from the start.
    if (lexicon_.Child(LexiconTrie::kRoot, tokens_[i].unit) == LexiconTrie::kOff)
      token_edges_[i] |= kBeginsNoWord;
  }
}

// Without a caller's state the search works in one that lasts for this call only, and nothing
// carries over to the next word.
std::vector<Model::Scored> Model::Score(std::string_view roman, SearchState* state) const {
  const std::string letters = SearchedLetters(LowerLetters(roman));
  if (letters.empty()) return {};
  SearchState own;
  return BeamSearch(*this, state != nullptr ? *state->data_ : *own.data_).Run(letters);
}

// Higher is better. With spelling -4, native -6 and native_weight 0.5, the base is -4 + 3 = -1. A
// known word with lexicon -3 at weight 1 then scores -4; an unknown one with open_native_weight
// 0.8 and open_penalty -2 scores -1 - 4.8 - 2 = -7.8.
float Model::Combine(const Scored& candidate, bool in_text) const {
  const Ranking& r = in_text ? weights_.text : weights_;
  const float base = candidate.spelling - r.native_weight * candidate.native +
                     r.silent_weight * static_cast<float>(candidate.silent) +
                     (candidate.dropped_nasal ? r.dropped_nasal_weight : 0.0F);
  if (candidate.known) return base + r.lexicon_weight * candidate.lexicon;
  return base + r.open_native_weight * candidate.native + r.open_penalty;
}

std::vector<std::string> Model::Candidates(std::string_view roman, std::size_t count,
                                           const UserDictionary* user, SearchState* search,
                                           std::span<const std::string> before) const {
  std::vector<std::string> out;
  if (count == 0) return out;
  if (user != nullptr) {
    for (std::string& chosen : user->ChoicesFor(roman)) {
      if (out.size() >= count) break;
      if (std::find(out.begin(), out.end(), chosen) == out.end()) out.push_back(std::move(chosen));
    }
  }
  // An initial or an abbreviation ("M.", "BJP"): what its letters spell as a word comes next.
  if (out.size() < count) {
    std::string read = ReadAsLetters(roman);
    if (!read.empty() && std::find(out.begin(), out.end(), read) == out.end())
      out.push_back(std::move(read));
  }
  std::vector<Scored> scored = Score(roman, search);
  std::vector<std::pair<float, std::size_t>> ranked;
  ranked.reserve(scored.size());
  // Any word before switches Combine to the text weights, even when the context model is empty or
  // weighs nothing and so adds no gain.
  const bool in_text = !before.empty();
  const bool in_context = in_text && weights_.context_weight != 0 && !context_.empty();
  // The history is the same for every candidate, so it is looked up once.
  const WordContext::History history =
      in_context ? context_.Before(before) : WordContext::History{};
  for (std::size_t i = 0; i < scored.size(); ++i) {
    float score = Combine(scored[i], in_text);
    if (in_context) score += weights_.context_weight * context_.Gain(history, scored[i].text);
    ranked.emplace_back(score, i);
  }
  // Equal scores fall back to the text, so the order does not depend on the order the search found
  // them in. The comparison reads scored's texts, so none may be moved out before the sort is
  // done.
  std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
    return a.first > b.first ||
           (a.first == b.first && scored[a.second].text < scored[b.second].text);
  });
  // A text already placed by the user's choices or the letter reading is skipped without using up
  // the count: with count 3 and one choice that is also the best found, the next two found fill
  // the list.
  for (const auto& [score, i] : ranked) {
    if (out.size() >= count) break;
    if (std::find(out.begin(), out.end(), scored[i].text) == out.end())
      out.push_back(std::move(scored[i].text));
  }
  return out;
}

}  // namespace kavolt::casual
