/*
 * Builds the lexicon's trie from word texts, packs each log probability into 16 bits and finds a
 * node's child along a unit. Words first go into a loose tree, which is then flattened breadth
 * first into nodes_, so that a node's children run from its first_child to the next node's. Child
 * relies on that layout and on siblings sorted by unit, and Validate checks the ranges.
 */
#include "casual/lexicon_trie.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "casual/model_error.h"
#include "casual/native_units.h"
#include "casual/sorted_search.h"

namespace kavolt::casual {
namespace {

// A word's log probability before it is one: none has been given.
constexpr float kNotALogProb = 1.0F;

}  // namespace

// A log probability of -2.5 is kept as 2500. The cap at 65534 stops a very unlikely word, say at
// -70, from reaching the value that means no word.
std::uint16_t LexiconTrie::WordScore(float log_prob) {
  if (log_prob == kNotALogProb) return kNotAWord;
  const float scaled = std::round(-std::min(log_prob, 0.0F) * kWordScoreScale);
  return static_cast<std::uint16_t>(std::min(scaled, static_cast<float>(kNotAWord - 1)));
}

LexiconTrie::LexiconTrie(const std::vector<std::string>& units,
                         const std::vector<LexiconWord>& words) {
  // A word with a unit that no token spells is unreachable.
  struct Building {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> children;  // (unit, node)
    float log_prob = kNotALogProb;
  };
  std::unordered_map<std::string, std::uint32_t> unit_ids;
  for (std::uint32_t i = 1; i < units.size(); ++i)
    unit_ids.emplace(units[i], i);
  std::vector<Building> building(1);
  for (const LexiconWord& word : words) {
    std::vector<std::uint32_t> path;
    for (const std::string& unit : NativeUnits(word.text)) {
      const auto found = unit_ids.find(unit);
      if (found == unit_ids.end()) {
        // Drops the whole word, not just its tail. Empty paths are skipped below, so the root
        // never becomes a word.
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
        // The edge is written before building grows: children refers into building, and growth may
        // move it.
        children.emplace_back(unit, added);
        building.emplace_back();
        node = added;
      }
    }
    // The first of duplicates counts: the lexicon lists the more frequent first.
    if (building[node].log_prob == kNotALogProb) {
      // Cut to 0 at most, so that a stored value never equals the positive mark for none.
      building[node].log_prob = std::min(word.log_prob, 0.0F);
      ++word_count_;
    }
  }
  // Breadth first, each node's children by unit.
  std::vector<std::uint32_t> order{0};
  nodes_.push_back({0, 0, WordScore(building[0].log_prob)});
  // order[i] is the building index of nodes_[i], and both grow as the loop runs. If the root has
  // two children, its first_child is 1 and its first child's is 3. A leaf gets the place where the
  // next node's children begin, which makes its range empty.
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto& children = building[order[i]].children;
    std::sort(children.begin(), children.end());
    nodes_[i].first_child = static_cast<std::uint32_t>(order.size());
    for (const auto& [unit, child] : children) {
      order.push_back(child);
      nodes_.push_back({0, static_cast<std::uint16_t>(unit), WordScore(building[child].log_prob)});
    }
  }
}

std::uint32_t LexiconTrie::Child(std::uint32_t node, std::uint32_t unit) const {
  if (node == kOff) return kOff;
  const Node* first = nodes_.data() + nodes_[node].first_child;
  // The last node has no next one to end at, so its range ends with the array.
  const Node* last = node + 1 == nodes_.size() ? nodes_.data() + nodes_.size()
                                               : nodes_.data() + nodes_[node + 1].first_child;
  const Node* child = FirstNotBefore(first, last, unit, &Node::unit);
  return child != last && child->unit == unit ? static_cast<std::uint32_t>(child - nodes_.data())
                                              : kOff;
}

void LexiconTrie::Validate(std::size_t unit_count) const {
  if (nodes_.empty()) throw ModelError("the lexicon has no root");
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& node = nodes_[i];
    // Children come after their parent, so no path can loop, and a node's end at the next's
    // start.
    if (!(node.unit < unit_count && node.first_child > i && node.first_child <= nodes_.size() &&
          (i + 1 == nodes_.size() || node.first_child <= nodes_[i + 1].first_child)))
      throw ModelError("lexicon node " + std::to_string(i) + " is out of range");
  }
}

}  // namespace kavolt::casual
