#include "casual/model.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "casual/binary_io.h"
#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/user_dictionary.h"

namespace kavolt::casual {
namespace {

constexpr std::string_view kMagic = "KAVOLT-CASUAL\n";
constexpr std::uint32_t kVersion = 4;
constexpr std::uint32_t kStartToken = 0;
constexpr std::uint32_t kEndToken = 1;
constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kNoKey = std::numeric_limits<std::uint64_t>::max();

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
  Check(units_.size() <= 0xFFFF, "the model has too many units");
  // The trie over the words' units; a word with a unit that no token spells is unreachable.
  struct Building {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> children;  // (unit, node)
    float log_prob = kNotAWord;
  };
  std::unordered_map<std::string, std::uint32_t> unit_ids;
  for (std::uint32_t i = 1; i < units_.size(); ++i)
    unit_ids.emplace(units_[i], i);
  std::vector<Building> building(1);
  for (const Word& word : words) {
    std::vector<std::uint32_t> path;
    for (const std::string& unit : NativeUnits(word.text)) {
      const auto found = unit_ids.find(unit);
      if (found == unit_ids.end()) {
        path.clear();
        break;
      }
      path.push_back(found->second);
    }
    if (path.empty()) continue;
    std::uint32_t node = 0;
    for (const std::uint32_t unit : path) {
      auto& children = building[node].children;
      const auto child = std::find_if(children.begin(), children.end(),
                                      [unit](const auto& c) { return c.first == unit; });
      if (child != children.end()) {
        node = child->second;
      } else {
        const auto added = static_cast<std::uint32_t>(building.size());
        children.emplace_back(unit, added);
        building.emplace_back();
        node = added;
      }
    }
    // The first of duplicates counts: the lexicon lists the more frequent first.
    if (building[node].log_prob == kNotAWord) {
      building[node].log_prob = std::min(word.log_prob, 0.0F);
      ++word_count_;
    }
  }
  // Breadth first, each node's children by unit.
  std::vector<std::uint32_t> order{0};
  trie_nodes_.push_back({0, 0, 0, building[0].log_prob});
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto& children = building[order[i]].children;
    std::sort(children.begin(), children.end());
    trie_nodes_[i].first_child = static_cast<std::uint32_t>(order.size());
    trie_nodes_[i].child_count = static_cast<std::uint16_t>(children.size());
    for (const auto& [unit, child] : children) {
      order.push_back(child);
      trie_nodes_.push_back({0, 0, static_cast<std::uint16_t>(unit), building[child].log_prob});
    }
  }
  Validate();
  BuildLookups();
}

void Model::Validate() const {
  Check(tokens_.size() >= 2, "the model has no tokens");
  for (std::size_t i = 0; i < tokens_.size(); ++i)
    if (tokens_[i].unit >= units_.size())
      throw ModelError("token " + std::to_string(i) + " names no unit");
  Check(!trie_nodes_.empty(), "the lexicon has no root");
  for (std::size_t i = 0; i < trie_nodes_.size(); ++i) {
    const TrieNode& node = trie_nodes_[i];
    // Children come after their parent, so no path can loop.
    if (!(node.unit < units_.size() &&
          (node.child_count == 0 ||
           (node.first_child > i && node.first_child <= trie_nodes_.size() &&
            node.child_count <= trie_nodes_.size() - node.first_child))))
      throw ModelError("lexicon node " + std::to_string(i) + " is out of range");
  }
}

void Model::BuildLookups() {
  tokens_by_chunk_.clear();
  longest_chunk_ = 0;
  most_likely_ = spelling_.MostLikely();
  most_likely_.resize(tokens_.size(), 0);
  for (std::uint32_t i = 2; i < tokens_.size(); ++i) {
    tokens_by_chunk_[tokens_[i].chunk].push_back(i);
    longest_chunk_ = std::max(longest_chunk_, tokens_[i].chunk.size());
  }
  // The likeliest silent token after each history: most hypotheses need try none.
  silent_best_.assign(spelling_.ContextCount(), -1e30F);
  if (const auto silent = tokens_by_chunk_.find(std::string()); silent != tokens_by_chunk_.end()) {
    for (std::uint32_t context = 0; context < silent_best_.size(); ++context)
      for (const std::uint32_t token : silent->second) {
        std::uint32_t next = 0;
        silent_best_[context] =
            std::max(silent_best_[context], spelling_.LogProb(context, token, next));
      }
  }
  for (auto& [chunk, tokens] : tokens_by_chunk_)
    std::stable_sort(tokens.begin(), tokens.end(), [this](std::uint32_t a, std::uint32_t b) {
      return most_likely_[a] > most_likely_[b];
    });
}

std::uint32_t Model::Child(std::uint32_t node, std::uint32_t unit) const {
  if (node == kOffLexicon) return kOffLexicon;
  const TrieNode& n = trie_nodes_[node];
  const auto first = trie_nodes_.begin() + n.first_child;
  const auto last = first + n.child_count;
  const auto child = std::lower_bound(
      first, last, unit, [](const TrieNode& c, std::uint32_t u) { return c.unit < u; });
  return child != last && child->unit == unit
             ? static_cast<std::uint32_t>(child - trie_nodes_.begin())
             : kOffLexicon;
}

std::vector<Model::Scored> Model::Score(std::string_view roman) const {
  const std::string letters = LowerLetters(roman);
  if (letters.empty()) return {};

  struct Hypothesis {
    float score;
    std::uint32_t context;
    std::uint32_t node;  // in the lexicon's trie, or kOffLexicon
    std::uint32_t parent;
    std::uint32_t token;
    bool after_empty;  // the latest token spelled no letter: another may not follow
  };
  std::vector<Hypothesis> arena;
  arena.reserve(4096);
  const std::size_t m = letters.size();
  std::vector<std::vector<std::uint32_t>> stacks(m + 1);
  arena.push_back({0, spelling_.Start(), 0, kNoParent, kStartToken, false});
  stacks[0].push_back(0);

  // The best score in each stack, in the lexicon and out of it: what falls further behind
  // than the beam's width is not kept.
  std::vector<float> best_in_lexicon(m + 1, -1e30F);
  std::vector<float> best_open(m + 1, -1e30F);
  // Extends from by token into stack to; false when not even the likeliest case of the token
  // could keep up there, and so no less likely token can either.
  const auto extend = [&](std::uint32_t from, std::uint32_t token, std::size_t to) {
    const Hypothesis h = arena[from];
    if (h.score + most_likely_[token] <
        std::min(best_in_lexicon[to], best_open[to]) - weights_.beam_width)
      return false;
    std::uint32_t next = 0;
    const float score = h.score + spelling_.LogProb(h.context, token, next);
    const std::uint32_t node = Child(h.node, tokens_[token].unit);
    float& best = node == kOffLexicon ? best_open[to] : best_in_lexicon[to];
    if (score < best - weights_.beam_width) return true;
    best = std::max(best, score);
    arena.push_back({score, next, node, from, token, tokens_[token].chunk.empty()});
    stacks[to].push_back(static_cast<std::uint32_t>(arena.size() - 1));
    return true;
  };
  // Keeps the best of each beam; in the lexicon, alignments of the same prefix that agree on
  // what follows are one.
  std::vector<std::uint64_t> seen;
  const auto prune = [&](std::vector<std::uint32_t>& stack) {
    const auto better = [&](std::uint32_t a, std::uint32_t b) {
      return arena[a].score > arena[b].score || (arena[a].score == arena[b].score && a < b);
    };
    // Only the best few of each beam can be kept: those are found first, then ordered (the
    // lexicon's with room for alignments that turn out to be one).
    const auto open_part = std::partition(
        stack.begin(), stack.end(), [&](std::uint32_t i) { return arena[i].node != kOffLexicon; });
    const auto select = [&](auto first, auto last, std::size_t wanted) {
      if (static_cast<std::size_t>(last - first) > wanted) {
        std::nth_element(first, first + static_cast<std::ptrdiff_t>(wanted), last, better);
        last = first + static_cast<std::ptrdiff_t>(wanted);
      }
      std::sort(first, last, better);
      return last;
    };
    const auto lexicon_end =
        select(stack.begin(), open_part, 4 * std::size_t{weights_.lexicon_beam});
    const auto open_end = select(open_part, stack.end(), weights_.open_beam);
    std::vector<std::uint32_t> candidates(stack.begin(), lexicon_end);
    candidates.insert(candidates.end(), open_part, open_end);
    std::sort(candidates.begin(), candidates.end(), better);
    stack = std::move(candidates);
    std::vector<std::uint32_t> kept;
    // A small open-addressing set of what the lexicon's beam holds.
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * stack.size())
      ++bits;
    seen.assign(std::size_t{1} << bits, kNoKey);
    std::uint32_t in_lexicon = 0;
    std::uint32_t open = 0;
    for (const std::uint32_t i : stack) {
      const Hypothesis& h = arena[i];
      if (h.node != kOffLexicon) {
        if (in_lexicon >= weights_.lexicon_beam) continue;
        const std::uint64_t key = (static_cast<std::uint64_t>(h.node) << 33) |
                                  (static_cast<std::uint64_t>(h.context) << 1) | h.after_empty;
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
        while (seen[slot] != kNoKey && seen[slot] != key)
          slot = (slot + 1) & (seen.size() - 1);
        if (seen[slot] == key) continue;
        seen[slot] = key;
        ++in_lexicon;
      } else {
        if (open >= weights_.open_beam) continue;
        ++open;
      }
      kept.push_back(i);
    }
    stack = std::move(kept);
  };

  const auto empty_tokens = tokens_by_chunk_.find(std::string());
  for (std::size_t j = 0; j <= m; ++j) {
    auto& stack = stacks[j];
    prune(stack);
    if (empty_tokens != tokens_by_chunk_.end()) {
      const std::size_t before = stack.size();
      for (std::size_t s = 0; s < before; ++s) {
        const Hypothesis& h = arena[stack[s]];
        if (h.after_empty) continue;
        // None of the silent tokens could keep up after this history.
        if (h.score + silent_best_[h.context] <
            std::min(best_in_lexicon[j], best_open[j]) - weights_.beam_width)
          continue;
        for (const std::uint32_t token : empty_tokens->second)
          if (!extend(stack[s], token, j)) break;
      }
      prune(stack);
    }
    if (j == m) break;
    for (std::size_t k = 1; k <= longest_chunk_ && j + k <= m; ++k) {
      const auto found = tokens_by_chunk_.find(letters.substr(j, k));
      if (found == tokens_by_chunk_.end()) continue;
      for (const std::uint32_t from : stacks[j])
        for (const std::uint32_t token : found->second)
          if (!extend(from, token, j + k)) break;
    }
  }

  std::unordered_map<std::string, std::size_t> places;
  std::vector<Scored> out;
  std::vector<std::uint32_t> path;
  for (const std::uint32_t i : stacks[m]) {
    const Hypothesis& h = arena[i];
    std::uint32_t next = 0;
    const float spelling = h.score + spelling_.LogProb(h.context, kEndToken, next);
    path.clear();
    for (std::uint32_t p = i; arena[p].parent != kNoParent; p = arena[p].parent)
      path.push_back(tokens_[arena[p].token].unit);
    std::string text;
    for (auto unit = path.rbegin(); unit != path.rend(); ++unit)
      text += units_[*unit];
    const auto [place, added] = places.emplace(text, out.size());
    if (!added) {
      out[place->second].spelling = std::max(out[place->second].spelling, spelling);
      continue;
    }
    Scored scored{std::move(text), spelling, 0, 0, false};
    std::uint32_t context = native_.Start();
    for (auto unit = path.rbegin(); unit != path.rend(); ++unit)
      scored.native += native_.LogProb(context, NativeSymbol(*unit), context);
    scored.native += native_.LogProb(context, kNativeEnd, context);
    if (h.node != kOffLexicon && trie_nodes_[h.node].log_prob != kNotAWord) {
      scored.known = true;
      scored.lexicon = trie_nodes_[h.node].log_prob;
    }
    out.push_back(std::move(scored));
  }
  return out;
}

float Model::Combine(const Scored& candidate) const {
  const float base = candidate.spelling - weights_.native_weight * candidate.native;
  if (candidate.known) return base + weights_.lexicon_weight * candidate.lexicon;
  return base + weights_.open_native_weight * candidate.native + weights_.open_penalty;
}

std::vector<std::string> Model::Candidates(std::string_view roman, std::size_t count,
                                           const UserDictionary* user) const {
  std::vector<std::string> out;
  if (count == 0) return out;
  if (user != nullptr) {
    for (std::string& chosen : user->ChoicesFor(roman)) {
      if (out.size() >= count) break;
      if (std::find(out.begin(), out.end(), chosen) == out.end()) out.push_back(std::move(chosen));
    }
  }
  std::vector<Scored> scored = Score(roman);
  std::vector<std::pair<float, std::size_t>> ranked;
  ranked.reserve(scored.size());
  for (std::size_t i = 0; i < scored.size(); ++i)
    ranked.emplace_back(Combine(scored[i]), i);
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

std::string Model::ToBytes() const {
  BinaryWriter w;
  w.Raw(kMagic);
  w.U32(kVersion);
  w.F32(weights_.native_weight);
  w.F32(weights_.lexicon_weight);
  w.F32(weights_.open_native_weight);
  w.F32(weights_.open_penalty);
  w.U32(weights_.lexicon_beam);
  w.U32(weights_.open_beam);
  w.F32(weights_.beam_width);
  w.U32(static_cast<std::uint32_t>(units_.size()));
  for (const std::string& unit : units_)
    w.Text(unit);
  w.U32(static_cast<std::uint32_t>(tokens_.size()));
  for (const Token& token : tokens_) {
    w.U32(token.unit);
    w.Text(token.chunk);
  }
  spelling_.Write(w);
  native_.Write(w);
  w.U32(static_cast<std::uint32_t>(word_count_));
  w.Records(trie_nodes_);
  return w.Take();
}

Model Model::FromBytes(std::string_view bytes) {
  BinaryReader r(bytes);
  if (!r.Expect(kMagic)) throw ModelError("it is not a casual-typing model");
  const std::uint32_t version = r.U32();
  if (version != kVersion)
    throw ModelError("it is version " + std::to_string(version) + "; this program reads " +
                     std::to_string(kVersion));
  Model model;
  model.weights_.native_weight = r.F32();
  model.weights_.lexicon_weight = r.F32();
  model.weights_.open_native_weight = r.F32();
  model.weights_.open_penalty = r.F32();
  model.weights_.lexicon_beam = r.U32();
  model.weights_.open_beam = r.U32();
  model.weights_.beam_width = r.F32();
  model.units_.resize(r.Count(4, "units"));
  for (std::string& unit : model.units_)
    unit = r.Text();
  model.tokens_.resize(r.Count(8, "tokens"));
  for (Token& token : model.tokens_) {
    token.unit = r.U32();
    token.chunk = r.Text();
  }
  model.spelling_ = BackoffNgram::Read(r, static_cast<std::uint32_t>(model.tokens_.size()));
  model.native_ = BackoffNgram::Read(r, static_cast<std::uint32_t>(model.units_.size() + 1));
  model.word_count_ = r.U32();
  model.trie_nodes_ = r.Records<TrieNode>("lexicon");
  if (!r.AtEnd()) throw ModelError("the file goes on after the model");
  model.Validate();
  model.BuildLookups();
  return model;
}

}  // namespace kavolt::casual
