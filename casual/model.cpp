#include "casual/model.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/user_dictionary.h"

namespace kavolt::casual {
namespace {

constexpr std::string_view kMagic = "KAVOLT-CASUAL\n";
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kStartToken = 0;
constexpr std::uint32_t kEndToken = 1;
constexpr std::uint64_t kEmptySlot = std::numeric_limits<std::uint64_t>::max();
// A token never seen at all, not even alone.
constexpr float kUnseenLogProb = -30.0F;
constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();

std::uint64_t Key(std::uint32_t context, std::uint32_t token) {
  return (static_cast<std::uint64_t>(context) << 32) | token;
}

std::size_t Hash(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
}

class Writer {
 public:
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    out_ += text;
  }
  void Raw(std::string_view text) { out_ += text; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint32_t U32() {
    Need(4, "a number");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return value;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  std::string Text() {
    const std::uint32_t length = U32();
    Need(length, "a text");
    std::string text(bytes_.substr(pos_, length));
    pos_ += length;
    return text;
  }
  // A count of records of at least record_size bytes each, checked against what is left, so
  // that a damaged count cannot ask for more memory than the file could describe.
  std::uint32_t Count(std::size_t record_size, const char* what) {
    const std::uint32_t count = U32();
    if (static_cast<std::uint64_t>(count) * record_size > bytes_.size() - pos_)
      throw ModelError(std::string("the file ends before its ") + what);
    return count;
  }
  bool Expect(std::string_view text) {
    if (bytes_.substr(pos_, text.size()) != text) return false;
    pos_ += text.size();
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  void Need(std::size_t size, const char* what) {
    if (size > bytes_.size() - pos_) throw ModelError(std::string("the file ends inside ") + what);
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

void Check(bool condition, const std::string& what) {
  if (!condition) throw ModelError(what);
}

}  // namespace

Model::Model(std::vector<std::string> units, std::vector<Token> tokens, std::uint32_t start_context,
             std::vector<Context> contexts, std::vector<Transition> transitions,
             std::vector<Word> words, Weights weights)
    : units_(std::move(units)),
      tokens_(std::move(tokens)),
      start_context_(start_context),
      contexts_(std::move(contexts)),
      transitions_(std::move(transitions)),
      words_(std::move(words)),
      weights_(weights) {
  // The trie over the words' units; a word with a unit that no token spells is unreachable.
  std::unordered_map<std::string, std::uint32_t> unit_ids;
  for (std::uint32_t i = 1; i < units_.size(); ++i)
    unit_ids.emplace(units_[i], i);
  std::vector<std::vector<TrieEdge>> children(1);
  std::vector<std::int32_t> word_at(1, -1);
  for (std::size_t w = 0; w < words_.size(); ++w) {
    std::vector<std::uint32_t> path;
    for (const std::string& unit : NativeUnits(words_[w].text)) {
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
      auto& edges = children[node];
      const auto edge = std::find_if(edges.begin(), edges.end(),
                                     [unit](const TrieEdge& e) { return e.unit == unit; });
      if (edge != edges.end()) {
        node = edge->child;
      } else {
        const auto child = static_cast<std::uint32_t>(children.size());
        edges.push_back({unit, child});
        children.emplace_back();
        word_at.push_back(-1);
        node = child;
      }
    }
    // The first of duplicates counts: the lexicon lists the more frequent first.
    if (word_at[node] < 0) word_at[node] = static_cast<std::int32_t>(w);
  }
  trie_nodes_.resize(children.size());
  for (std::size_t n = 0; n < children.size(); ++n) {
    auto& edges = children[n];
    std::sort(edges.begin(), edges.end(),
              [](const TrieEdge& a, const TrieEdge& b) { return a.unit < b.unit; });
    trie_nodes_[n] = {static_cast<std::uint32_t>(trie_edges_.size()),
                      static_cast<std::uint32_t>(edges.size()), word_at[n]};
    trie_edges_.insert(trie_edges_.end(), edges.begin(), edges.end());
  }
  BuildLookups();
}

void Model::BuildLookups() {
  Check(tokens_.size() >= 2 && !contexts_.empty(), "the model has no tokens or no histories");
  Check(start_context_ < contexts_.size(), "the start history is out of range");
  for (std::size_t i = 0; i < tokens_.size(); ++i)
    Check(tokens_[i].unit < units_.size(), "token " + std::to_string(i) + " names no unit");
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    Check(contexts_[i].shorter < i, "history " + std::to_string(i) + " falls back forward");
  for (const Transition& t : transitions_)
    Check(t.context < contexts_.size() && t.token < tokens_.size() && t.next < contexts_.size(),
          "a transition is out of range");
  for (const TrieNode& node : trie_nodes_)
    Check(node.first_edge <= trie_edges_.size() &&
              node.edge_count <= trie_edges_.size() - node.first_edge &&
              node.word < static_cast<std::int64_t>(words_.size()),
          "a lexicon node is out of range");
  for (const TrieEdge& edge : trie_edges_)
    Check(edge.child < trie_nodes_.size() && edge.unit < units_.size(),
          "a lexicon edge is out of range");
  Check(!trie_nodes_.empty(), "the lexicon has no root");

  std::size_t slots = 16;
  while (slots < transitions_.size() * 2)
    slots *= 2;
  slot_keys_.assign(slots, kEmptySlot);
  slot_transitions_.assign(slots, 0);
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    const std::uint64_t key = Key(transitions_[i].context, transitions_[i].token);
    std::size_t slot = Hash(key, slots - 1);
    while (slot_keys_[slot] != kEmptySlot && slot_keys_[slot] != key)
      slot = (slot + 1) & (slots - 1);
    slot_keys_[slot] = key;
    slot_transitions_[slot] = static_cast<std::uint32_t>(i);
  }
  tokens_by_chunk_.clear();
  longest_chunk_ = 0;
  for (std::uint32_t i = 2; i < tokens_.size(); ++i) {
    tokens_by_chunk_[tokens_[i].chunk].push_back(i);
    longest_chunk_ = std::max(longest_chunk_, tokens_[i].chunk.size());
  }
}

float Model::LogProb(std::uint32_t context, std::uint32_t token, std::uint32_t& next) const {
  float backoff = 0;
  const std::size_t mask = slot_keys_.size() - 1;
  for (;;) {
    const std::uint64_t key = Key(context, token);
    for (std::size_t slot = Hash(key, mask); slot_keys_[slot] != kEmptySlot;
         slot = (slot + 1) & mask) {
      if (slot_keys_[slot] == key) {
        const Transition& t = transitions_[slot_transitions_[slot]];
        next = t.next;
        return backoff + t.log_prob;
      }
    }
    if (context == 0) {
      next = 0;
      return backoff + kUnseenLogProb;
    }
    backoff += contexts_[context].log_backoff;
    context = contexts_[context].shorter;
  }
}

std::uint32_t Model::Child(std::uint32_t node, std::uint32_t unit) const {
  if (node == kOffLexicon) return kOffLexicon;
  const TrieNode& n = trie_nodes_[node];
  const auto first = trie_edges_.begin() + n.first_edge;
  const auto last = first + n.edge_count;
  const auto edge = std::lower_bound(first, last, unit,
                                     [](const TrieEdge& e, std::uint32_t u) { return e.unit < u; });
  return edge != last && edge->unit == unit ? edge->child : kOffLexicon;
}

std::vector<std::string> Model::Candidates(std::string_view roman, std::size_t count,
                                           const UserDictionary* user) const {
  const std::string letters = LowerLetters(roman);
  if (letters.empty() || count == 0) return {};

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
  arena.push_back({0, start_context_, 0, kNoParent, kStartToken, false});
  stacks[0].push_back(0);

  const auto extend = [&](std::uint32_t from, std::uint32_t token, std::size_t to) {
    const Hypothesis h = arena[from];
    std::uint32_t next = 0;
    const float score = h.score + LogProb(h.context, token, next);
    arena.push_back({score, next, Child(h.node, tokens_[token].unit), from, token,
                     tokens_[token].chunk.empty()});
    stacks[to].push_back(static_cast<std::uint32_t>(arena.size() - 1));
  };
  // Keeps the best of each beam; in the lexicon, alignments of the same prefix that agree on
  // what follows are one.
  const auto prune = [&](std::vector<std::uint32_t>& stack) {
    std::sort(stack.begin(), stack.end(), [&](std::uint32_t a, std::uint32_t b) {
      return arena[a].score > arena[b].score || (arena[a].score == arena[b].score && a < b);
    });
    std::vector<std::uint32_t> kept;
    std::vector<std::uint64_t> seen;
    std::uint32_t in_lexicon = 0;
    std::uint32_t open = 0;
    for (const std::uint32_t i : stack) {
      const Hypothesis& h = arena[i];
      if (h.node != kOffLexicon) {
        if (in_lexicon >= weights_.lexicon_beam) continue;
        const std::uint64_t key = (static_cast<std::uint64_t>(h.node) << 33) |
                                  (static_cast<std::uint64_t>(h.context) << 1) | h.after_empty;
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        ++in_lexicon;
      } else {
        if (open >= weights_.open_beam) continue;
        ++open;
      }
      kept.push_back(i);
    }
    stack = std::move(kept);
  };

  const auto& empty_tokens = tokens_by_chunk_.find(std::string());
  for (std::size_t j = 0; j <= m; ++j) {
    auto& stack = stacks[j];
    prune(stack);
    if (empty_tokens != tokens_by_chunk_.end()) {
      const std::size_t before = stack.size();
      for (std::size_t s = 0; s < before; ++s) {
        if (arena[stack[s]].after_empty) continue;
        for (const std::uint32_t token : empty_tokens->second)
          extend(stack[s], token, j);
      }
      prune(stack);
    }
    if (j == m) break;
    for (std::size_t k = 1; k <= longest_chunk_ && j + k <= m; ++k) {
      const auto found = tokens_by_chunk_.find(letters.substr(j, k));
      if (found == tokens_by_chunk_.end()) continue;
      for (const std::uint32_t from : stacks[j])
        for (const std::uint32_t token : found->second)
          extend(from, token, j + k);
    }
  }

  std::unordered_map<std::string, float> best;
  for (const std::uint32_t i : stacks[m]) {
    const Hypothesis& h = arena[i];
    std::uint32_t next = 0;
    float score = h.score + LogProb(h.context, kEndToken, next);
    std::string text;
    if (h.node != kOffLexicon && trie_nodes_[h.node].word >= 0) {
      const Word& word = words_[static_cast<std::size_t>(trie_nodes_[h.node].word)];
      text = word.text;
      score += weights_.lexicon_weight * word.log_prob;
    } else {
      std::vector<std::uint32_t> path;
      for (std::uint32_t p = i; arena[p].parent != kNoParent; p = arena[p].parent)
        path.push_back(arena[p].token);
      for (auto t = path.rbegin(); t != path.rend(); ++t)
        text += units_[tokens_[*t].unit];
      score += weights_.lexicon_weight * weights_.out_of_lexicon_log_prob;
    }
    const auto [place, added] = best.emplace(std::move(text), score);
    if (!added) place->second = std::max(place->second, score);
  }
  std::vector<std::pair<float, std::string>> ranked;
  ranked.reserve(best.size());
  for (auto& [text, score] : best)
    ranked.emplace_back(score, text);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });

  std::vector<std::string> out;
  if (user != nullptr) {
    for (const std::string& chosen : user->ChoicesFor(letters)) {
      if (out.size() >= count) break;
      if (std::find(out.begin(), out.end(), chosen) == out.end()) out.push_back(chosen);
    }
  }
  for (auto& [score, text] : ranked) {
    if (out.size() >= count) break;
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
  }
  return out;
}

std::string Model::ToBytes() const {
  Writer w;
  w.Raw(kMagic);
  w.U32(kVersion);
  w.F32(weights_.lexicon_weight);
  w.F32(weights_.out_of_lexicon_log_prob);
  w.U32(weights_.lexicon_beam);
  w.U32(weights_.open_beam);
  w.U32(static_cast<std::uint32_t>(units_.size()));
  for (const std::string& unit : units_)
    w.Text(unit);
  w.U32(static_cast<std::uint32_t>(tokens_.size()));
  for (const Token& token : tokens_) {
    w.U32(token.unit);
    w.Text(token.chunk);
  }
  w.U32(start_context_);
  w.U32(static_cast<std::uint32_t>(contexts_.size()));
  for (const Context& context : contexts_) {
    w.F32(context.log_backoff);
    w.U32(context.shorter);
  }
  w.U32(static_cast<std::uint32_t>(transitions_.size()));
  for (const Transition& t : transitions_) {
    w.U32(t.context);
    w.U32(t.token);
    w.F32(t.log_prob);
    w.U32(t.next);
  }
  w.U32(static_cast<std::uint32_t>(words_.size()));
  for (const Word& word : words_) {
    w.Text(word.text);
    w.F32(word.log_prob);
  }
  w.U32(static_cast<std::uint32_t>(trie_nodes_.size()));
  for (const TrieNode& node : trie_nodes_) {
    w.U32(node.first_edge);
    w.U32(node.edge_count);
    w.U32(static_cast<std::uint32_t>(node.word));
  }
  w.U32(static_cast<std::uint32_t>(trie_edges_.size()));
  for (const TrieEdge& edge : trie_edges_) {
    w.U32(edge.unit);
    w.U32(edge.child);
  }
  return w.Take();
}

Model Model::FromBytes(std::string_view bytes) {
  Reader r(bytes);
  if (!r.Expect(kMagic)) throw ModelError("it is not a casual-typing model");
  const std::uint32_t version = r.U32();
  if (version != kVersion)
    throw ModelError("it is version " + std::to_string(version) + "; this program reads " +
                     std::to_string(kVersion));
  Model model;
  model.weights_.lexicon_weight = r.F32();
  model.weights_.out_of_lexicon_log_prob = r.F32();
  model.weights_.lexicon_beam = r.U32();
  model.weights_.open_beam = r.U32();
  model.units_.resize(r.Count(4, "units"));
  for (std::string& unit : model.units_)
    unit = r.Text();
  model.tokens_.resize(r.Count(8, "tokens"));
  for (Token& token : model.tokens_) {
    token.unit = r.U32();
    token.chunk = r.Text();
  }
  model.start_context_ = r.U32();
  model.contexts_.resize(r.Count(8, "histories"));
  for (Context& context : model.contexts_) {
    context.log_backoff = r.F32();
    context.shorter = r.U32();
  }
  model.transitions_.resize(r.Count(16, "transitions"));
  for (Transition& t : model.transitions_) {
    t.context = r.U32();
    t.token = r.U32();
    t.log_prob = r.F32();
    t.next = r.U32();
  }
  model.words_.resize(r.Count(8, "words"));
  for (Word& word : model.words_) {
    word.text = r.Text();
    word.log_prob = r.F32();
  }
  model.trie_nodes_.resize(r.Count(12, "lexicon"));
  for (TrieNode& node : model.trie_nodes_) {
    node.first_edge = r.U32();
    node.edge_count = r.U32();
    node.word = static_cast<std::int32_t>(r.U32());
  }
  model.trie_edges_.resize(r.Count(8, "lexicon's edges"));
  for (TrieEdge& edge : model.trie_edges_) {
    edge.unit = r.U32();
    edge.child = r.U32();
  }
  if (!r.AtEnd()) throw ModelError("the file goes on after the model");
  model.BuildLookups();
  return model;
}

}  // namespace kavolt::casual
