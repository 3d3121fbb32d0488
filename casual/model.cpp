#include "casual/model.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <unordered_map>

#include "casual/binary_io.h"
#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/sorted_search.h"
#include "casual/user_dictionary.h"

namespace kavolt::casual {
namespace {

constexpr std::string_view kMagic = "KAVOLT-CASUAL\n";
constexpr std::uint32_t kVersion = 6;
constexpr std::uint32_t kStartToken = 0;
constexpr std::uint32_t kEndToken = 1;
constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kNoKey = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kStackRoom = 512;

// A word's log probability in thousandths, which is finer than the lexicon's counts tell.
constexpr float kWordScoreScale = 1000.0F;

// The slots of an open-addressed table for entries: a power of two, at least twice as many.
std::size_t SlotsFor(std::size_t entries) {
  std::size_t slots = 16;
  while (slots < 2 * entries)
    slots *= 2;
  return slots;
}

// Puts value in place of the least of a min-heap (as std::greater<> orders it) in one pass
// down, which a full beam does at most of its additions.
void ReplaceLeast(std::vector<float>& heap, float value) {
  const std::size_t size = heap.size();
  std::size_t at = 0;
  for (std::size_t child = 1; child < size; child = 2 * at + 1) {
    if (child + 1 < size && heap[child + 1] < heap[child]) ++child;
    if (!(heap[child] < value)) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = value;
}

// What is wrong is named only when it is: a model has a million parts to check.
void Check(bool condition, const char* what) {
  if (!condition) throw ModelError(what);
}

}  // namespace

std::uint16_t Model::WordScore(float log_prob) {
  if (log_prob == kNotALogProb) return kNotAWord;
  const float scaled = std::round(-std::min(log_prob, 0.0F) * kWordScoreScale);
  return static_cast<std::uint16_t>(std::min(scaled, static_cast<float>(kNotAWord - 1)));
}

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
    float log_prob = kNotALogProb;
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
    if (building[node].log_prob == kNotALogProb) {
      building[node].log_prob = std::min(word.log_prob, 0.0F);
      ++word_count_;
    }
  }
  // Breadth first, each node's children by unit.
  std::vector<std::uint32_t> order{0};
  trie_nodes_.push_back({0, 0, WordScore(building[0].log_prob)});
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto& children = building[order[i]].children;
    std::sort(children.begin(), children.end());
    trie_nodes_[i].first_child = static_cast<std::uint32_t>(order.size());
    for (const auto& [unit, child] : children) {
      order.push_back(child);
      trie_nodes_.push_back(
          {0, static_cast<std::uint16_t>(unit), WordScore(building[child].log_prob)});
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
    // Children come after their parent, so no path can loop, and a node's end at the next's
    // start.
    if (!(node.unit < units_.size() && node.first_child > i &&
          node.first_child <= trie_nodes_.size() &&
          (i + 1 == trie_nodes_.size() || node.first_child <= trie_nodes_[i + 1].first_child)))
      throw ModelError("lexicon node " + std::to_string(i) + " is out of range");
  }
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
  chunk_ids_.clear();
  chunk_tokens_.clear();
  longest_chunk_ = 0;
  std::vector<std::uint32_t> chunk_of(tokens_.size(), 0);
  for (std::uint32_t i = 2; i < tokens_.size(); ++i) {
    const auto [id, added] =
        chunk_ids_.emplace(tokens_[i].chunk, static_cast<std::uint32_t>(chunk_tokens_.size()));
    if (added) chunk_tokens_.emplace_back();
    chunk_tokens_[id->second].push_back(i);
    chunk_of[i] = id->second;
    longest_chunk_ = std::max(longest_chunk_, tokens_[i].chunk.size());
  }
  // Each history's transitions, grouped by the chunk their token spells and likeliest first:
  // the search walks a group until its tokens fall behind, instead of looking each token up.
  std::vector<BackoffNgram::Transition> arcs;
  for (const BackoffNgram::Transition& t : spelling_.Transitions())
    if (t.symbol >= 2) arcs.push_back(t);
  std::sort(arcs.begin(), arcs.end(), [&](const auto& a, const auto& b) {
    if (a.context != b.context) return a.context < b.context;
    if (chunk_of[a.symbol] != chunk_of[b.symbol]) return chunk_of[a.symbol] < chunk_of[b.symbol];
    if (a.log_prob != b.log_prob) return a.log_prob > b.log_prob;
    return a.symbol < b.symbol;
  });
  chunk_arcs_.clear();
  chunk_arcs_.reserve(arcs.size());
  chunk_lists_.clear();
  first_chunk_list_.assign(spelling_.ContextCount() + 1, 0);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    chunk_arcs_.push_back({arcs[i].symbol, arcs[i].log_prob, arcs[i].next});
    const std::uint32_t chunk = chunk_of[arcs[i].symbol];
    if (i > 0 && arcs[i].context == arcs[i - 1].context && chunk == chunk_of[arcs[i - 1].symbol]) {
      ++chunk_lists_.back().count;
      continue;
    }
    chunk_lists_.push_back({chunk, static_cast<std::uint32_t>(i), 1, arcs[i].log_prob});
    ++first_chunk_list_[arcs[i].context + 1];
  }
  for (std::size_t i = 1; i < first_chunk_list_.size(); ++i)
    first_chunk_list_[i] += first_chunk_list_[i - 1];
}

const Model::ChunkList* Model::FindChunkList(std::uint32_t context, std::uint32_t chunk) const {
  const ChunkList* first = chunk_lists_.data() + first_chunk_list_[context];
  const ChunkList* last = chunk_lists_.data() + first_chunk_list_[context + 1];
  const ChunkList* list = FirstNotBefore(first, last, chunk, &ChunkList::chunk);
  return list != last && list->chunk == chunk ? list : nullptr;
}

std::uint32_t Model::Child(std::uint32_t node, std::uint32_t unit) const {
  if (node == kOffLexicon) return kOffLexicon;
  const TrieNode* first = trie_nodes_.data() + trie_nodes_[node].first_child;
  const TrieNode* last = node + 1 == trie_nodes_.size()
                             ? trie_nodes_.data() + trie_nodes_.size()
                             : trie_nodes_.data() + trie_nodes_[node + 1].first_child;
  const TrieNode* child = FirstNotBefore(first, last, unit, &TrieNode::unit);
  return child != last && child->unit == unit
             ? static_cast<std::uint32_t>(child - trie_nodes_.data())
             : kOffLexicon;
}

// A hypothesis of the search: the units so far, spelled by the letters so far.
struct SearchHypothesis {
  float score;
  std::uint32_t context;
  std::uint32_t node;  // in the lexicon's trie, or the model's kOffLexicon
  std::uint32_t parent;
  std::uint32_t token;
  bool after_empty;  // the latest token spelled no letter: another may not follow
};

struct SearchState::Data {
  std::uint64_t model = 0;  // the identity of the model that searched it
  std::string letters;      // the word searched last
  std::vector<SearchHypothesis> arena;
  // Per place among the letters: the hypotheses that spell the letters before it, and the best
  // scores in the lexicon and out of it, and the open beam's best, as a min-heap.
  std::vector<std::vector<std::uint32_t>> stacks;
  std::vector<float> best_in_lexicon;
  std::vector<float> best_open;
  std::vector<std::vector<float>> open_best;
  std::vector<std::uint32_t> given_by;
  std::uint32_t spreads = 0;
  struct Found {
    std::uint32_t context = kNoParent;
    std::uint32_t chunk = 0;
    std::uint32_t list = kNoParent;  // in the model's groups of chunk arcs
  };
  std::vector<Found> looked_up;
  struct Native {
    std::uint32_t generation = 0;
    std::uint32_t context = 0;
    float score = 0;
  };
  std::vector<Native> native_of;
  std::uint32_t native_generation = 0;
};

SearchState::SearchState() : data_(std::make_unique<Data>()) {}
SearchState::~SearchState() = default;
SearchState::SearchState(SearchState&&) noexcept = default;
SearchState& SearchState::operator=(SearchState&&) noexcept = default;

std::vector<Model::Scored> Model::Score(std::string_view roman, SearchState* state) const {
  const std::string letters = LowerLetters(roman);
  if (letters.empty()) return {};
  SearchState own;
  SearchState::Data& d = state != nullptr ? *state->data_ : *own.data_;
  using Hypothesis = SearchHypothesis;
  const std::size_t m = letters.size();
  // What the search of the last word found for the letters this one starts with holds: the
  // hypotheses of each place depend only on the letters before it.
  std::size_t kept_places = 0;
  if (d.model == identity_ && !d.stacks.empty()) {
    const std::size_t common = static_cast<std::size_t>(
        std::mismatch(letters.begin(), letters.end(), d.letters.begin(), d.letters.end()).first -
        letters.begin());
    kept_places = std::min(common, d.stacks.size() - 1) + 1;
  }
  // Trusted again only once this search has ended: one cut short by an error starts afresh.
  d.model = 0;
  if (kept_places == 0) {
    d.arena.clear();
    d.arena.reserve(4096);
    d.stacks.clear();
    d.given_by.assign(tokens_.size(), 0);
    d.spreads = 0;
    d.looked_up.assign(1024, {});
  }
  d.letters = letters;
  d.stacks.resize(m + 1);
  d.best_in_lexicon.resize(m + 1);
  d.best_open.resize(m + 1);
  d.open_best.resize(m + 1);
  for (std::size_t t = kept_places; t <= m; ++t) {
    d.stacks[t].clear();
    // Room for what a place's hypotheses usually spread to before they are pruned.
    d.stacks[t].reserve(kStackRoom);
    d.best_in_lexicon[t] = -1e30F;
    d.best_open[t] = -1e30F;
    d.open_best[t].clear();
    d.open_best[t].reserve(std::min<std::size_t>(weights_.open_beam, kStackRoom));
  }
  std::vector<Hypothesis>& arena = d.arena;
  auto& stacks = d.stacks;
  // The best score in each stack, in the lexicon and out of it: what falls further behind
  // than the beam's width is not kept.
  auto& best_in_lexicon = d.best_in_lexicon;
  auto& best_open = d.best_open;
  // The best open scores yet in each stack, as a min-heap no larger than the open beam: what
  // cannot beat the worst of a full beam would be pruned from it anyway.
  auto& open_best = d.open_best;
  const auto open_floor = [&](std::size_t to) {
    if (weights_.open_beam == 0) return std::numeric_limits<float>::infinity();
    const auto& heap = open_best[to];
    return heap.size() < weights_.open_beam ? -std::numeric_limits<float>::infinity()
                                            : heap.front();
  };
  // What a hypothesis must reach to be kept in a stack's open beam, and in either beam.
  const auto open_floor_of = [&](std::size_t to) {
    return std::max(best_open[to] - weights_.beam_width, open_floor(to));
  };
  const auto floor_of = [&](std::size_t to) {
    return std::min(best_in_lexicon[to] - weights_.beam_width, open_floor_of(to));
  };
  // Keeps the hypothesis from followed by token, scored score, in stack to if its beam has
  // room for it; says whether it did.
  const auto add = [&](std::uint32_t from, std::uint32_t from_node, std::uint32_t token,
                       float score, std::uint32_t next, std::size_t to) {
    const std::uint32_t node = Child(from_node, tokens_[token].unit);
    if (node == kOffLexicon) {
      // An open score no better than the full beam's worst loses to it.
      if (score < best_open[to] - weights_.beam_width || score <= open_floor(to)) return false;
      best_open[to] = std::max(best_open[to], score);
      auto& heap = open_best[to];
      if (heap.size() < weights_.open_beam) {
        heap.push_back(score);
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
      } else {
        ReplaceLeast(heap, score);
      }
    } else {
      if (score < best_in_lexicon[to] - weights_.beam_width) return false;
      best_in_lexicon[to] = std::max(best_in_lexicon[to], score);
    }
    arena.push_back({score, next, node, from, token, tokens_[token].chunk.empty()});
    stacks[to].push_back(static_cast<std::uint32_t>(arena.size() - 1));
    return true;
  };
  // Extends from by each token of chunk that can keep up in stack to. A token's probability
  // is the one seen after the longest history that saw it, times the backoffs on the way:
  // the histories' groups are walked longest first, skipping what a longer one gave.
  struct Level {
    const ChunkList* list;
    float offset;  // the backoffs on the way to it, on top of the hypothesis's score
    float rest;
  };
  std::vector<Level> levels;
  auto& given_by = d.given_by;
  // The groups found so far, direct-mapped by history and chunk: a stack's hypotheses share
  // few histories, and each looks up the same few chunks.
  const auto find = [&](std::uint32_t context, std::uint32_t chunk) {
    const std::uint64_t key = (static_cast<std::uint64_t>(context) << 32) | chunk;
    SearchState::Data::Found& entry = d.looked_up[(key * 0x9E3779B97F4A7C15ULL) >> 54];
    if (entry.context != context || entry.chunk != chunk) {
      const ChunkList* list = FindChunkList(context, chunk);
      entry = {
          context, chunk,
          list == nullptr ? kNoParent : static_cast<std::uint32_t>(list - chunk_lists_.data())};
    }
    return entry.list == kNoParent ? nullptr : chunk_lists_.data() + entry.list;
  };
  const auto spread = [&](std::uint32_t from, std::uint32_t chunk, std::size_t to) {
    const Hypothesis h = arena[from];
    // What a token after h must reach to be kept, which rises only as tokens are kept: what
    // follows a hypothesis outside the lexicon stays outside it, so only the open beam's floor
    // can take it.
    const auto needed = [&] { return h.node == kOffLexicon ? open_floor_of(to) : floor_of(to); };
    float need = needed();
    levels.clear();
    float offset = h.score;
    for (std::uint32_t context = h.context;;) {
      levels.push_back({find(context, chunk), offset, 0});
      if (context == 0) break;
      offset += spelling_.History(context).log_backoff;
      context = spelling_.History(context).shorter;
    }
    // What each level and those after it can give at most, a token never seen included.
    const float unseen = offset + BackoffNgram::kUnseenLogProb;
    float rest = unseen;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
      if (level->list != nullptr) rest = std::max(rest, level->offset + level->list->best);
      level->rest = rest;
    }
    // The tokens a longer history gave, marked with this spread's number.
    const std::uint32_t spreads = ++d.spreads;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const Level& level = levels[i];
      if (level.rest < need) return;
      if (level.list == nullptr) continue;
      const auto first = chunk_arcs_.begin() + level.list->first;
      const auto last = first + level.list->count;
      for (auto arc = first; arc != last; ++arc) {
        if (level.offset + arc->log_prob < need) break;
        if (given_by[arc->token] == spreads) continue;
        if (add(from, h.node, arc->token, level.offset + arc->log_prob, arc->next, to))
          need = needed();
      }
      const float after = i + 1 < levels.size() ? levels[i + 1].rest : unseen;
      if (after < need) return;
      for (auto arc = first; arc != last; ++arc)
        given_by[arc->token] = spreads;
    }
    // A token never seen, not even alone.
    if (unseen < need) return;
    for (const std::uint32_t token : chunk_tokens_[chunk])
      if (given_by[token] != spreads) add(from, h.node, token, unseen, 0, to);
  };

  // Keeps the best of each beam; in the lexicon, alignments of the same prefix that agree on
  // what follows are one.
  std::vector<std::uint64_t> seen;
  std::vector<std::uint32_t> merged;
  std::vector<std::uint32_t> kept;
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
    merged.resize(static_cast<std::size_t>(lexicon_end - stack.begin()) +
                  static_cast<std::size_t>(open_end - open_part));
    std::merge(stack.begin(), lexicon_end, open_part, open_end, merged.begin(), better);
    kept.clear();
    // A small open-addressing set of what the lexicon's beam holds.
    seen.assign(SlotsFor(merged.size()), kNoKey);
    const int bits = std::countr_zero(seen.size());
    std::uint32_t in_lexicon = 0;
    std::uint32_t open = 0;
    for (const std::uint32_t i : merged) {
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
    // The stack's old room serves the next one.
    stack.swap(kept);
  };

  const auto silent = chunk_ids_.find(std::string());
  // Each place's hypotheses: those of the places before it, extended by the chunk of letters
  // between, in the order of those places; then the best kept, with a unit spelled by no letter
  // after each, and the best kept again.
  for (std::size_t t = kept_places; t <= m; ++t) {
    auto& stack = stacks[t];
    if (t == 0) {
      arena.push_back({0, spelling_.Start(), 0, kNoParent, kStartToken, false});
      stack.push_back(static_cast<std::uint32_t>(arena.size() - 1));
    }
    for (std::size_t j = t > longest_chunk_ ? t - longest_chunk_ : 0; j < t; ++j) {
      const auto chunk = chunk_ids_.find(letters.substr(j, t - j));
      if (chunk == chunk_ids_.end()) continue;
      for (const std::uint32_t from : stacks[j])
        spread(from, chunk->second, t);
    }
    prune(stack);
    if (silent != chunk_ids_.end()) {
      const std::size_t before = stack.size();
      for (std::size_t s = 0; s < before; ++s)
        if (!arena[stack[s]].after_empty) spread(stack[s], silent->second, t);
      prune(stack);
    }
  }

  d.model = identity_;

  std::vector<Scored> out;
  out.reserve(stacks[m].size());
  // Where each text found is in out, open-addressed by the text's hash: alignments that spell
  // the same word are one candidate, and most texts are found once.
  std::vector<std::uint32_t> places(SlotsFor(stacks[m].size()), kNoParent);
  std::string text;
  std::vector<std::uint32_t> path;
  // The unit n-gram's score of each hypothesis's units, kept by hypothesis for this search
  // (its generation): the candidates share most of their beginnings.
  auto& native_of = d.native_of;
  if (++d.native_generation == 0) {
    native_of.clear();
    d.native_generation = 1;
  }
  if (native_of.size() < arena.size()) native_of.resize(arena.size());
  const std::uint32_t generation = d.native_generation;
  std::vector<std::uint32_t> unscored;  // the hypotheses after the nearest one scored
  const auto native_prefix = [&](std::uint32_t i) {
    unscored.clear();
    std::uint32_t p = i;
    for (; native_of[p].generation != generation && arena[p].parent != kNoParent;
         p = arena[p].parent)
      unscored.push_back(p);
    // Either the nearest one scored, or the search's start.
    if (native_of[p].generation != generation) native_of[p] = {generation, native_.Start(), 0};
    SearchState::Data::Native at = native_of[p];
    for (auto q = unscored.rbegin(); q != unscored.rend(); ++q) {
      const std::uint32_t unit = tokens_[arena[*q].token].unit;
      at.score += native_.LogProb(at.context, NativeSymbol(unit), at.context);
      native_of[*q] = at;
    }
    return at;
  };
  for (const std::uint32_t i : stacks[m]) {
    const Hypothesis& h = arena[i];
    std::uint32_t next = 0;
    const float spelling = h.score + spelling_.LogProb(h.context, kEndToken, next);
    path.clear();
    for (std::uint32_t p = i; arena[p].parent != kNoParent; p = arena[p].parent)
      path.push_back(tokens_[arena[p].token].unit);
    text.clear();
    for (auto unit = path.rbegin(); unit != path.rend(); ++unit)
      text += units_[*unit];
    std::size_t slot = std::hash<std::string>{}(text) & (places.size() - 1);
    while (places[slot] != kNoParent && out[places[slot]].text != text)
      slot = (slot + 1) & (places.size() - 1);
    if (places[slot] != kNoParent) {
      out[places[slot]].spelling = std::max(out[places[slot]].spelling, spelling);
      continue;
    }
    places[slot] = static_cast<std::uint32_t>(out.size());
    Scored scored{text, spelling, 0, 0, false};
    SearchState::Data::Native at = native_prefix(i);
    scored.native = at.score + native_.LogProb(at.context, kNativeEnd, at.context);
    if (h.node != kOffLexicon && trie_nodes_[h.node].word_score != kNotAWord) {
      scored.known = true;
      scored.lexicon = -static_cast<float>(trie_nodes_[h.node].word_score) / kWordScoreScale;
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
  std::vector<Scored> scored = Score(roman, search);
  std::vector<std::pair<float, std::size_t>> ranked;
  ranked.reserve(scored.size());
  const bool in_context = !before.empty() && weights_.context_weight != 0 && !context_.empty();
  const WordContext::History history =
      in_context ? context_.Before(before) : WordContext::History{};
  for (std::size_t i = 0; i < scored.size(); ++i) {
    float score = Combine(scored[i]);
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
  w.F32(weights_.context_weight);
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
  context_.Write(w);
  return w.Take();
}

namespace {

// Bytes in memory as a stream, uncopied.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string_view bytes) {
    // The buffer is only ever read: the get area wants non-const pointers all the same.
    char* first = const_cast<char*>(bytes.data());
    setg(first, first, first + bytes.size());
  }
};

}  // namespace

Model Model::FromBytes(std::string_view bytes) {
  MemoryBuffer buffer(bytes);
  std::istream in(&buffer);
  BinaryReader r(in, bytes.size());
  return Parse(r);
}

Model Model::Read(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in || size < 0) throw ModelError("the file cannot be read");
  BinaryReader r(in, static_cast<std::uint64_t>(size));
  return Parse(r);
}

Model Model::Parse(BinaryReader& r) {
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
  model.weights_.context_weight = r.F32();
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
  model.context_ = WordContext::Read(r);
  if (!r.AtEnd()) throw ModelError("the file goes on after the model");
  model.Validate();
  model.BuildLookups();
  return model;
}

}  // namespace kavolt::casual
