// The lexicon as a trie over native units, with each word's frequency where its path ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavolt::casual {

// A word of the lexicon and its log probability among the lexicon's words.
struct LexiconWord {
  std::string text;
  float log_prob = 0;
};

// The nodes are in breadth-first order: a node's children are consecutive and end where the
// next node's begin, so a node names only its first child, and a child only its unit.
class LexiconTrie {
 public:
  struct Node {
    std::uint32_t first_child = 0;
    std::uint16_t unit = 0;  // on the edge into the node
    std::uint16_t word_score = 0;
  };
  static_assert(sizeof(Node) == 8, "the file's records have no padding");
  // A node's word_score where no word ends.
  static constexpr std::uint16_t kNotAWord = 0xFFFF;
  // A word's log probability in thousandths, which is finer than the lexicon's counts tell.
  static constexpr float kWordScoreScale = 1000.0F;
  // Where a path leaves the lexicon.
  static constexpr std::uint32_t kOff = 0xFFFFFFFF;
  // Where every path begins.
  static constexpr std::uint32_t kRoot = 0;

  // No nodes, not even a root: a model's before it is read.
  LexiconTrie() = default;
  // Over the words each of whose units is one of units (from 1; unit 0 is no letter's); the
  // first of two spellings of a word counts.
  LexiconTrie(const std::vector<std::string>& units, const std::vector<LexiconWord>& words);
  // As read from a file; Validate says whether they fit.
  LexiconTrie(std::vector<Node> nodes, std::size_t word_count)
      : nodes_(std::move(nodes)), word_count_(word_count) {}

  // The child of node along unit; kOff from kOff or where there is none.
  std::uint32_t Child(std::uint32_t node, std::uint32_t unit) const;
  // The word_score of the word node's path spells, or kNotAWord.
  std::uint16_t WordScoreAt(std::uint32_t node) const { return nodes_[node].word_score; }
  // A word's log probability as a node keeps it.
  static std::uint16_t WordScore(float log_prob);

  std::size_t WordCount() const { return word_count_; }
  const std::vector<Node>& Nodes() const { return nodes_; }
  // Throws ModelError unless every node names a unit below unit_count and its children after it.
  void Validate(std::size_t unit_count) const;

 private:
  std::vector<Node> nodes_;
  std::size_t word_count_ = 0;
};

}  // namespace kavolt::casual
