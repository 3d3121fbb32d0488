#include "casual/model.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "casual/beam_search.h"
#include "casual/roman.h"
#include "casual/user_dictionary.h"

namespace kavolt::casual {
namespace {

// What is wrong is named only when it is: a model has a million parts to check.
void Check(bool condition, const char* what) {
  if (!condition) throw ModelError(what);
}

// The viramas of the scripts we type.
constexpr std::string_view kViramas[] = {"\u094D", "\u09CD", "\u0A4D", "\u0ACD", "\u0B4D",
                                         "\u0BCD", "\u0C4D", "\u0CCD", "\u0D4D"};

}  // namespace

Model::Model(std::vector<std::string> units, std::vector<Token> tokens, BackoffNgram spelling,
             BackoffNgram native, std::vector<Word> words, Weights weights)
    : units_(std::move(units)),
      tokens_(std::move(tokens)),
      spelling_(std::move(spelling)),
      native_(std::move(native)),
      weights_(weights) {
  Check(units_.size() <= 0xFFFF, "the model has too many units");
  lexicon_ = LexiconTrie(units_, words);
  Validate();
  BuildLookups();
}

void Model::Validate() const {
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
  identity_ = ++models_made;
}

void Model::SetWeights(const Weights& weights) {
  weights_ = weights;
  RenewIdentity();  // what a search keeps depends on the beams
}

void Model::BuildLookups() {
  RenewIdentity();
  chunks_ = ChunkIndex(tokens_, spelling_);
  token_edges_.assign(tokens_.size(), 0);
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    const std::string& unit = units_[tokens_[i].unit];
    if (std::any_of(std::begin(kViramas), std::end(kViramas),
                    [&](std::string_view virama) { return unit.ends_with(virama); }))
      token_edges_[i] |= kEndsInVirama;
    if (lexicon_.Child(LexiconTrie::kRoot, tokens_[i].unit) == LexiconTrie::kOff)
      token_edges_[i] |= kBeginsNoWord;
  }
}

std::vector<Model::Scored> Model::Score(std::string_view roman, SearchState* state) const {
  const std::string letters = LowerLetters(roman);
  if (letters.empty()) return {};
  SearchState own;
  return BeamSearch(*this, state != nullptr ? *state->data_ : *own.data_).Run(letters);
}

float Model::Combine(const Scored& candidate, bool in_text) const {
  const Ranking& r = in_text ? weights_.text : weights_;
  const float base = candidate.spelling - r.native_weight * candidate.native +
                     r.silent_weight * static_cast<float>(candidate.silent);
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
  const bool in_text = !before.empty();
  const bool in_context = in_text && weights_.context_weight != 0 && !context_.empty();
  const WordContext::History history =
      in_context ? context_.Before(before) : WordContext::History{};
  for (std::size_t i = 0; i < scored.size(); ++i) {
    float score = Combine(scored[i], in_text);
    if (in_context) score += weights_.context_weight * context_.Gain(history, scored[i].text);
    ranked.emplace_back(score, i);
  }
  std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
    return a.first > b.first ||
           (a.first == b.first && scored[a.second].text < scored[b.second].text);
  });
  for (const auto& [score, i] : ranked) {
    if (out.size() >= count) break;
    if (std::find(out.begin(), out.end(), scored[i].text) == out.end())
      out.push_back(std::move(scored[i].text));
  }
  return out;
}

}  // namespace kavolt::casual
