#include "casual/model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <istream>
#include <memory>
#include <unordered_map>

#include "casual/beam_search.h"
#include "casual/binary_io.h"
#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/sorted_search.h"
#include "casual/user_dictionary.h"

namespace kavolt::casual {
namespace {

constexpr std::string_view kMagic = "KAVOLT-CASUAL\n";
constexpr std::uint32_t kVersion = 6;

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

std::vector<Model::Scored> Model::Score(std::string_view roman, SearchState* state) const {
  const std::string letters = LowerLetters(roman);
  if (letters.empty()) return {};
  SearchState own;
  return BeamSearch(*this, state != nullptr ? *state->data_ : *own.data_).Run(letters);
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

// The model file, little-endian, each count a u32 followed by that many records laid out as they
// lie in memory (their types are checked to have no padding):
//   "KAVOLT-CASUAL\n", u32 version (6)
//   weights: f32 native, f32 lexicon, f32 open native, f32 open penalty, u32 lexicon beam,
//            u32 open beam, f32 beam width, f32 context
//   units: count, then each as u32 length and UTF-8 bytes (unit 0 is the word's start and end)
//   tokens: count, then each as u32 unit and the chunk as u32 length and lower-case letters
//   spelling n-gram, then the unit n-gram: u32 start history, count and histories
//            (f32 log backoff, u32 shorter), count and transitions (u32 history, u32 symbol,
//            f32 log probability, u32 next history), by history and symbol
//   lexicon: u32 words, count and trie nodes (u32 first child, u16 unit, u16 word score),
//            breadth first
//   word context: u32 words counted (high, then low half), u32 vocabulary, count and records
//            (u64 key, u32 count, u32 followers), by key
// and nothing after.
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
