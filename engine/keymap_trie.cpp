#include "engine/keymap_trie.h"

#include <algorithm>
#include <deque>
#include <string>

namespace kavolt {

KeymapTrie::KeymapTrie(const KeymapTable& table, int table_count) {
  entry_count_ = std::clamp(table_count, 0, table.EntryCount());
  // Entries 1..n are sorted by Input, so every node's Inputs lie together: each node is a
  // range of them that shares depth characters.
  std::vector<std::u16string_view> inputs;
  for (int i = 1; i <= entry_count_; ++i) {
    const std::u16string_view input = table.InputRow(i);
    // Equal Inputs are adjacent in the sorted table, so comparing with the last one kept drops
    // duplicates.
    if (inputs.empty() || inputs.back() != input) inputs.push_back(input);
  }
  struct Pending {
    std::uint32_t node;
    std::size_t first;
    std::size_t last;  // one past
    std::size_t depth;
  };
  nodes_.emplace_back();
  labels_.push_back(0);
  std::deque<Pending> pending{{0, 0, inputs.size(), 0}};
  while (!pending.empty()) {
    const Pending at = pending.front();
    pending.pop_front();
    std::size_t i = at.first;
    // The one Input that ends here sorts first among those that share its characters.
    if (i < at.last && inputs[i].size() == at.depth) {
      // Among duplicate Inputs this keeps the index that the table's own bisection finds for the
      // same count.
      nodes_[at.node].entry = table.BinSearch(inputs[i], entry_count_);
      ++i;
    }
    // The children are all appended before another node leaves the queue, so they stay contiguous
    // from here.
    nodes_[at.node].first_child = static_cast<std::uint32_t>(nodes_.size());
    while (i < at.last) {
      const char16_t label = inputs[i][at.depth];
      std::size_t end = i;
      while (end < at.last && inputs[end][at.depth] == label)
        ++end;
      const auto child = static_cast<std::uint32_t>(nodes_.size());
      nodes_.emplace_back();
      labels_.push_back(label);
      ++nodes_[at.node].child_count;
      // The root's children with low character codes are also indexed directly, sparing a walk's
      // first step the scan.
      if (at.node == 0 && label < root_ascii_.size()) root_ascii_[label] = child;
      pending.push_back({child, i, end, at.depth + 1});
      i = end;
    }
  }
}

std::uint32_t KeymapTrie::Child(std::uint32_t node, char16_t c) const {
  const Node& parent = nodes_[node];
  for (std::uint32_t child = parent.first_child; child < parent.first_child + parent.child_count;
       ++child) {
    if (labels_[child] == c) return child;
    if (labels_[child] > c) break;  // labels ascend
  }
  return kNone;
}

int KeymapTrie::Find(std::u16string_view s) const { return Look(s).entry; }

bool KeymapTrie::HasPrefix(std::u16string_view s) const { return Look(s).prefix; }

KeymapTrie::Lookup KeymapTrie::Look(std::u16string_view s) const { return At(Follow(Root(), s)); }

KeymapTrie::Lookup KeymapTrie::At(Position at) const {
  if (at == kOff) return {-1, false};
  // Every node has an Input ending at it or below it; the root, when there is any.
  if (at == 0) return {nodes_[0].entry, entry_count_ > 0};
  return {nodes_[at].entry, true};
}

std::pair<std::size_t, int> KeymapTrie::LongestAt(std::u16string_view text,
                                                  std::size_t longest) const {
  std::pair<std::size_t, int> found{0, -1};
  Position node = Root();
  for (std::size_t n = 1; n <= longest && n <= text.size(); ++n) {
    if ((node = Step(node, text[n - 1])) == kOff) break;
    if (nodes_[node].entry != -1) found = {n, nodes_[node].entry};
  }
  return found;
}

}  // namespace kavolt
