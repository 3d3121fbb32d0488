#include "casual/beam_search.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace kavolt::casual {
namespace {

constexpr std::uint64_t kNoKey = std::numeric_limits<std::uint64_t>::max();
// Room for what a place's hypotheses usually spread to before they are pruned.
constexpr std::size_t kStackRoom = 512;
// The hypotheses a search state may hold before it starts afresh.
constexpr std::size_t kArenaRoom = std::size_t{1} << 16;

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

}  // namespace

SearchState::SearchState() : data_(std::make_unique<Data>()) {}
SearchState::~SearchState() = default;
SearchState::SearchState(SearchState&&) noexcept = default;
SearchState& SearchState::operator=(SearchState&&) noexcept = default;
std::size_t SearchState::HeldHypotheses() const { return data_ ? data_->arena.size() : 0; }

std::size_t BeamSearch::PlacesKept(const std::string& letters) const {
  // What the search of the last word found for the letters this one starts with holds: the
  // hypotheses of each place depend only on the letters before it.
  if (d_.model != model_.identity_ || d_.stacks.empty()) return 0;
  const std::size_t common = static_cast<std::size_t>(
      std::mismatch(letters.begin(), letters.end(), d_.letters.begin(), d_.letters.end()).first -
      letters.begin());
  // The arena keeps the hypotheses of the places given up too: a word that shares no letter
  // starts afresh, and so does any once the arena holds far more than one long word's search
  // needs (4,000 or so for 64 letters), or a day of words that begin alike would fill memory.
  if (common == 0 || d_.arena.size() > kArenaRoom) return 0;
  return std::min(common, d_.stacks.size() - 1) + 1;
}

void BeamSearch::Prepare(std::size_t kept_places, std::size_t places) {
  if (kept_places == 0) {
    d_.arena.clear();
    d_.arena.reserve(4096);
    d_.stacks.clear();
    d_.given_by.assign(model_.tokens_.size(), 0);
    d_.spreads = 0;
    d_.looked_up.assign(std::size_t{1} << SearchState::Data::kLookedUpBits, {});
    // A hypothesis's units never change, so the unit n-gram's scores hold until the arena
    // starts afresh: the next letter's candidates share their beginnings with this one's.
    if (++d_.native_generation == 0) {
      d_.native_of.clear();
      d_.native_generation = 1;
    }
  }
  d_.stacks.resize(places);
  d_.lexicon_best_score.resize(places);
  d_.open_best_score.resize(places);
  d_.open_beam_scores.resize(places);
  for (std::size_t t = kept_places; t < places; ++t) {
    d_.stacks[t].clear();
    d_.stacks[t].reserve(kStackRoom);
    d_.lexicon_best_score[t] = -1e30F;
    d_.open_best_score[t] = -1e30F;
    d_.open_beam_scores[t].clear();
    d_.open_beam_scores[t].reserve(std::min<std::size_t>(model_.weights_.open_beam, kStackRoom));
  }
}

float BeamSearch::OpenFloor(std::size_t to) const {
  const Model::Weights& weights = model_.weights_;
  if (weights.open_beam == 0) return std::numeric_limits<float>::infinity();
  const std::vector<float>& heap = d_.open_beam_scores[to];
  return heap.size() < weights.open_beam ? -std::numeric_limits<float>::infinity() : heap.front();
}

float BeamSearch::OpenFloorOf(std::size_t to) const {
  return std::max(d_.open_best_score[to] - model_.weights_.beam_width, OpenFloor(to));
}

float BeamSearch::FloorOf(std::size_t to) const {
  return std::min(d_.lexicon_best_score[to] - model_.weights_.beam_width, OpenFloorOf(to));
}

bool BeamSearch::Add(std::uint32_t from, std::uint32_t from_node, std::uint32_t token, float score,
                     std::uint32_t next, std::size_t to) {
  const Model::Weights& weights = model_.weights_;
  const std::uint32_t unit = model_.tokens_[token].unit;
  const std::uint32_t node = model_.lexicon_.Child(from_node, unit);
  bool kept = false;
  // The lexicon's words that write a joiner after this virama are spelled as those without:
  // the letters reach them too (the language's text says which it writes, ಆಫ್‌ or
  // ಆಫ್).
  if (from_node != LexiconTrie::kOff) {
    for (const std::uint16_t joined : model_.joined_units_[unit]) {
      if (joined == 0) break;
      const std::uint32_t joined_node = model_.lexicon_.Child(from_node, joined);
      if (joined_node != LexiconTrie::kOff) kept |= Keep(from, joined_node, token, score, next, to);
    }
  }
  if (node == LexiconTrie::kOff) {
    // A word begins only as the lexicon's words begin: never with a vowel sign, a virama or a
    // chillu, which would make a candidate no one can read.
    if (from_node == LexiconTrie::kRoot) return kept;
    // Nor does a sign follow a virama (Gujarati's "j" spelled જ્ં), nor a vowel sign another
    // sign (Marathi's "group" ग्रॉूप).
    const std::uint8_t edges = model_.token_edges_[token];
    const std::uint8_t edges_before = model_.token_edges_[d_.arena[from].token];
    if ((edges & Model::kBeginsNoWord) != 0 && (edges_before & Model::kEndsInVirama) != 0)
      return kept;
    if ((edges & Model::kNeedsAConsonant) != 0 && (edges_before & Model::kEndsInSign) != 0)
      return kept;
    // An open score no better than the full beam's worst loses to it.
    if (score < d_.open_best_score[to] - weights.beam_width || score <= OpenFloor(to)) return kept;
    d_.open_best_score[to] = std::max(d_.open_best_score[to], score);
    std::vector<float>& heap = d_.open_beam_scores[to];
    if (heap.size() < weights.open_beam) {
      heap.push_back(score);
      std::push_heap(heap.begin(), heap.end(), std::greater<>());
    } else {
      ReplaceLeast(heap, score);
    }
    Push(from, node, token, score, next, to);
    return true;
  }
  return Keep(from, node, token, score, next, to) || kept;
}

bool BeamSearch::Keep(std::uint32_t from, std::uint32_t node, std::uint32_t token, float score,
                      std::uint32_t next, std::size_t to) {
  if (score < d_.lexicon_best_score[to] - model_.weights_.beam_width) return false;
  d_.lexicon_best_score[to] = std::max(d_.lexicon_best_score[to], score);
  Push(from, node, token, score, next, to);
  return true;
}

void BeamSearch::Push(std::uint32_t from, std::uint32_t node, std::uint32_t token, float score,
                      std::uint32_t next, std::size_t to) {
  d_.arena.push_back({score, next, node, from, token, model_.tokens_[token].chunk.empty()});
  d_.stacks[to].push_back(static_cast<std::uint32_t>(d_.arena.size() - 1));
}

const ChunkIndex::Group* BeamSearch::Group(std::uint32_t context, std::uint32_t chunk) {
  // A place's hypotheses share few histories, and each looks up the same few chunks.
  const std::uint64_t key = (static_cast<std::uint64_t>(context) << 32) | chunk;
  SearchState::Data::Found& entry =
      d_.looked_up[(key * 0x9E3779B97F4A7C15ULL) >> (64 - SearchState::Data::kLookedUpBits)];
  if (entry.context != context || entry.chunk != chunk) {
    const ChunkIndex::Group* list = model_.chunks_.Find(context, chunk);
    entry = {context, chunk,
             list == nullptr ? SearchState::Data::kNoList
                             : static_cast<std::uint32_t>(list - model_.chunks_.Groups().data())};
  }
  return entry.list == SearchState::Data::kNoList ? nullptr
                                                  : model_.chunks_.Groups().data() + entry.list;
}

void BeamSearch::Spread(std::uint32_t from, std::uint32_t chunk, std::size_t to) {
  // A token's probability is the one seen after the longest history that saw it, times the
  // backoffs on the way: the histories' groups are walked longest first, skipping what a
  // longer one gave.
  const Hypothesis h = d_.arena[from];
  // What a token after h must reach to be kept, which rises only as tokens are kept: what
  // follows a hypothesis outside the lexicon stays outside it, so only the open beam's floor
  // can take it.
  const auto needed = [&] { return h.node == LexiconTrie::kOff ? OpenFloorOf(to) : FloorOf(to); };
  float need = needed();
  levels_.clear();
  float offset = h.score;
  for (std::uint32_t context = h.context;;) {
    levels_.push_back({Group(context, chunk), offset, 0});
    if (context == 0) break;
    offset += model_.spelling_.History(context).log_backoff;
    context = model_.spelling_.History(context).shorter;
  }
  // What each level and those after it can give at most, a token never seen included.
  const float unseen = offset + BackoffNgram::kUnseenLogProb;
  float rest = unseen;
  for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
    if (level->list != nullptr) rest = std::max(rest, level->offset + level->list->best);
    level->rest = rest;
  }
  // The tokens a longer history gave, marked with this spread's number.
  const std::uint32_t spreads = ++d_.spreads;
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    const Level& level = levels_[i];
    if (level.rest < need) return;
    if (level.list == nullptr) continue;
    const auto first = model_.chunks_.Arcs().begin() + level.list->first;
    const auto last = first + level.list->count;
    for (auto arc = first; arc != last; ++arc) {
      if (level.offset + arc->log_prob < need) break;
      if (d_.given_by[arc->token] == spreads) continue;
      if (Add(from, h.node, arc->token, level.offset + arc->log_prob, arc->next, to))
        need = needed();
    }
    const float after = i + 1 < levels_.size() ? levels_[i + 1].rest : unseen;
    if (after < need) return;
    for (auto arc = first; arc != last; ++arc)
      d_.given_by[arc->token] = spreads;
  }
  // A token never seen, not even alone.
  if (unseen < need) return;
  for (const std::uint32_t token : model_.chunks_.TokensOf(chunk))
    if (d_.given_by[token] != spreads) Add(from, h.node, token, unseen, 0, to);
}

void BeamSearch::Prune(std::vector<std::uint32_t>& stack) {
  const Model::Weights& weights = model_.weights_;
  const std::vector<Hypothesis>& arena = d_.arena;
  const auto better = [&](std::uint32_t a, std::uint32_t b) {
    return arena[a].score > arena[b].score || (arena[a].score == arena[b].score && a < b);
  };
  // Only the best few of each beam can be kept: those are found first, then ordered (the
  // lexicon's with room for alignments that turn out to be one).
  const auto open_part = std::partition(stack.begin(), stack.end(), [&](std::uint32_t i) {
    return arena[i].node != LexiconTrie::kOff;
  });
  const auto select = [&](auto first, auto last, std::size_t wanted) {
    if (static_cast<std::size_t>(last - first) > wanted) {
      std::nth_element(first, first + static_cast<std::ptrdiff_t>(wanted), last, better);
      last = first + static_cast<std::ptrdiff_t>(wanted);
    }
    std::sort(first, last, better);
    return last;
  };
  const auto lexicon_end = select(stack.begin(), open_part, 4 * std::size_t{weights.lexicon_beam});
  const auto open_end = select(open_part, stack.end(), weights.open_beam);
  merged_.resize(static_cast<std::size_t>(lexicon_end - stack.begin()) +
                 static_cast<std::size_t>(open_end - open_part));
  std::merge(stack.begin(), lexicon_end, open_part, open_end, merged_.begin(), better);
  kept_.clear();
  // A small open-addressing set of what the lexicon's beam holds.
  seen_.assign(SlotsFor(merged_.size()), kNoKey);
  const int bits = std::countr_zero(seen_.size());
  std::uint32_t in_lexicon = 0;
  std::uint32_t open = 0;
  for (const std::uint32_t i : merged_) {
    const Hypothesis& h = arena[i];
    if (h.node != LexiconTrie::kOff) {
      if (in_lexicon >= weights.lexicon_beam) continue;
      const std::uint64_t key = (static_cast<std::uint64_t>(h.node) << 33) |
                                (static_cast<std::uint64_t>(h.context) << 1) | h.after_empty;
      std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
      while (seen_[slot] != kNoKey && seen_[slot] != key)
        slot = (slot + 1) & (seen_.size() - 1);
      if (seen_[slot] == key) continue;
      seen_[slot] = key;
      ++in_lexicon;
    } else {
      if (open >= weights.open_beam) continue;
      ++open;
    }
    kept_.push_back(i);
  }
  // The stack's old room serves the next one.
  stack.swap(kept_);
}

std::vector<Model::Scored> BeamSearch::Run(const std::string& letters) {
  const std::size_t m = letters.size();
  const std::size_t kept_places = PlacesKept(letters);
  // Trusted again only once this search has ended: one cut short by an error starts afresh.
  d_.model = 0;
  Prepare(kept_places, m + 1);
  d_.letters = letters;
  const std::uint32_t silent = model_.chunks_.ChunkId(std::string());
  // Each place's hypotheses: those of the places before it, extended by the chunk of letters
  // between, in the order of those places; then the best kept, with a unit spelled by no letter
  // after each, and the best kept again.
  const std::size_t longest = model_.chunks_.LongestChunk();
  for (std::size_t t = kept_places; t <= m; ++t) {
    std::vector<std::uint32_t>& stack = d_.stacks[t];
    if (t == 0) {
      d_.arena.push_back(
          {0, model_.spelling_.Start(), LexiconTrie::kRoot, kNoParent, Model::kStartToken, false});
      stack.push_back(static_cast<std::uint32_t>(d_.arena.size() - 1));
    }
    for (std::size_t j = t > longest ? t - longest : 0; j < t; ++j) {
      const std::uint32_t chunk = model_.chunks_.ChunkId(letters.substr(j, t - j));
      if (chunk == ChunkIndex::kNoChunk) continue;
      for (const std::uint32_t from : d_.stacks[j])
        Spread(from, chunk, t);
    }
    Prune(stack);
    if (silent != ChunkIndex::kNoChunk) {
      const std::size_t before = stack.size();
      for (std::size_t s = 0; s < before; ++s)
        if (!d_.arena[stack[s]].after_empty) Spread(stack[s], silent, t);
      Prune(stack);
    }
  }
  d_.model = model_.identity_;
  return Candidates(m);
}

SearchState::Data::Native BeamSearch::NativePrefix(std::uint32_t i) {
  // The candidates share most of their beginnings: each hypothesis's score is kept.
  const std::vector<Hypothesis>& arena = d_.arena;
  std::vector<SearchState::Data::Native>& native_of = d_.native_of;
  const std::uint32_t generation = d_.native_generation;
  unscored_.clear();
  std::uint32_t p = i;
  for (; native_of[p].generation != generation && arena[p].parent != kNoParent; p = arena[p].parent)
    unscored_.push_back(p);
  // Either the nearest one scored, or the search's start.
  if (native_of[p].generation != generation) native_of[p] = {generation, model_.native_.Start(), 0};
  SearchState::Data::Native at = native_of[p];
  for (auto q = unscored_.rbegin(); q != unscored_.rend(); ++q) {
    const std::uint32_t unit = model_.native_units_[model_.tokens_[arena[*q].token].unit];
    at.score += model_.native_.LogProb(at.context, Model::NativeSymbol(unit), at.context);
    native_of[*q] = at;
  }
  return at;
}

std::vector<Model::Scored> BeamSearch::Candidates(std::size_t place) {
  const std::vector<Hypothesis>& arena = d_.arena;
  const std::vector<std::uint32_t>& stack = d_.stacks[place];
  std::vector<Model::Scored> out;
  out.reserve(stack.size());
  // Where each text found is in out, open-addressed by the text's hash: alignments that spell
  // the same word are one candidate, and most texts are found once.
  constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> places(SlotsFor(stack.size()), kNoSlot);
  std::string text;
  std::string spelled;
  spelled_texts_.clear();
  std::vector<std::uint32_t> path;
  if (d_.native_of.size() < arena.size()) d_.native_of.resize(arena.size());
  for (const std::uint32_t i : stack) {
    const Hypothesis& h = arena[i];
    std::uint32_t next = 0;
    const float spelling = h.score + model_.spelling_.LogProb(h.context, Model::kEndToken, next);
    const std::uint16_t word_score =
        h.node != LexiconTrie::kOff ? model_.lexicon_.WordScoreAt(h.node) : LexiconTrie::kNotAWord;
    path.clear();
    std::uint32_t silent = 0;
    const bool dropped_nasal = arena[i].parent != kNoParent &&
                               (model_.token_edges_[arena[i].token] & Model::kSilentNasalSign) != 0;
    for (std::uint32_t p = i; arena[p].parent != kNoParent; p = arena[p].parent) {
      const Model::Token& token = model_.tokens_[arena[p].token];
      // A word of the lexicon is written as it is (a joiner after a virama included); the
      // beginning of one is no word, and is written as spelled.
      path.push_back(word_score != LexiconTrie::kNotAWord
                         ? model_.lexicon_.Nodes()[arena[p].node].unit
                         : token.unit);
      if (token.chunk.empty()) ++silent;
    }
    // A word written with joiners after its viramas and without is one candidate, written as
    // the lexicon writes it.
    text.clear();
    spelled.clear();
    for (auto unit = path.rbegin(); unit != path.rend(); ++unit) {
      text += model_.units_[*unit];
      spelled += model_.units_[model_.native_units_[*unit]];
    }
    std::size_t slot = std::hash<std::string>{}(spelled) & (places.size() - 1);
    while (places[slot] != kNoSlot && spelled_texts_[places[slot]] != spelled)
      slot = (slot + 1) & (places.size() - 1);
    const auto know = [&](Model::Scored& scored) {
      if (word_score == LexiconTrie::kNotAWord) return;
      scored.text = text;
      scored.known = true;
      scored.lexicon = -static_cast<float>(word_score) / LexiconTrie::kWordScoreScale;
    };
    if (places[slot] != kNoSlot) {
      // The best alignment says how the word was spelled; the word is known if any path to
      // it is (one through a joiner that the word does not write is not).
      Model::Scored& found = out[places[slot]];
      if (spelling > found.spelling) {
        found.spelling = spelling;
        found.silent = silent;
        found.dropped_nasal = dropped_nasal;
      }
      if (!found.known) know(found);
      continue;
    }
    places[slot] = static_cast<std::uint32_t>(out.size());
    spelled_texts_.push_back(spelled);
    Model::Scored scored{text, spelling, 0, 0, false, silent, dropped_nasal};
    SearchState::Data::Native at = NativePrefix(i);
    scored.native = at.score + model_.native_.LogProb(at.context, Model::kNativeEnd, at.context);
    know(scored);
    out.push_back(std::move(scored));
  }
  return out;
}

}  // namespace kavolt::casual
