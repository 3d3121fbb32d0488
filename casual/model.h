// A language's casual-typing model: how people spell each native unit with Latin letters (a
// joint n-gram over (unit, Latin chunk) pairs) and the words of the language with their
// frequencies. Romanized word in, native words out, best first.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavolt::casual {

class UserDictionary;

// A model file that cannot be read: what is wrong with it.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Model {
 public:
  // A unit spelled by a Latin chunk: the alphabet of the joint n-gram. Tokens 0 and 1 are the
  // word's start and end.
  struct Token {
    std::uint32_t unit = 0;  // index into Units(); 0 for the start and end
    std::string chunk;       // lower-case Latin letters, possibly none
  };
  // One n-gram history: what to fall back to when a token was never seen after it.
  struct Context {
    float log_backoff = 0;
    std::uint32_t shorter = 0;  // the history without its oldest token; 0 is the empty one
  };
  // A token seen after a history: its log probability and the history it leads to.
  struct Transition {
    std::uint32_t context = 0;
    std::uint32_t token = 0;
    float log_prob = 0;
    std::uint32_t next = 0;
  };
  struct Word {
    std::string text;
    float log_prob = 0;
  };
  // How candidates are weighed: their spelling score plus LexiconWeight times the word's log
  // frequency, or times OutOfLexiconLogProb for a word the lexicon does not hold.
  struct Weights {
    float lexicon_weight = 0.5F;
    float out_of_lexicon_log_prob = -16.0F;
    std::uint32_t lexicon_beam = 48;
    std::uint32_t open_beam = 16;
  };

  Model() = default;
  // Builds the lookup structures over the parts; throws ModelError when they do not fit.
  Model(std::vector<std::string> units, std::vector<Token> tokens, std::uint32_t start_context,
        std::vector<Context> contexts, std::vector<Transition> transitions, std::vector<Word> words,
        Weights weights);

  // Reads a model file's bytes; throws ModelError saying what is wrong.
  static Model FromBytes(std::string_view bytes);
  std::string ToBytes() const;

  // Up to count native words (UTF-8) that the romanized word may stand for, best first. The
  // word's letters are taken without regard to case; a word with anything but ASCII letters,
  // or longer than kMaxWordLetters, has none. A user's choice for the word comes first.
  std::vector<std::string> Candidates(std::string_view roman, std::size_t count,
                                      const UserDictionary* user = nullptr) const;

  const std::vector<std::string>& Units() const { return units_; }
  const std::vector<Token>& Tokens() const { return tokens_; }
  std::size_t WordCount() const { return words_.size(); }
  const Weights& weights() const { return weights_; }
  void SetWeights(const Weights& weights) { weights_ = weights; }

  // The log probability of token after the history context, and the history it leads to.
  float LogProb(std::uint32_t context, std::uint32_t token, std::uint32_t& next) const;

 private:
  struct TrieNode {
    std::uint32_t first_edge = 0;
    std::uint32_t edge_count = 0;
    std::int32_t word = -1;
  };
  struct TrieEdge {
    std::uint32_t unit = 0;
    std::uint32_t child = 0;
  };
  static constexpr std::uint32_t kOffLexicon = 0xFFFFFFFF;
  std::uint32_t Child(std::uint32_t node, std::uint32_t unit) const;
  void BuildLookups();

  std::vector<std::string> units_;
  std::vector<Token> tokens_;
  std::uint32_t start_context_ = 0;
  std::vector<Context> contexts_;
  std::vector<Transition> transitions_;
  std::vector<Word> words_;
  Weights weights_;

  // Lookups built from the parts above.
  std::vector<std::uint64_t> slot_keys_;  // open addressing over (context, token)
  std::vector<std::uint32_t> slot_transitions_;
  std::unordered_map<std::string, std::vector<std::uint32_t>> tokens_by_chunk_;
  std::vector<TrieNode> trie_nodes_;
  std::vector<TrieEdge> trie_edges_;
  std::size_t longest_chunk_ = 0;
};

}  // namespace kavolt::casual
