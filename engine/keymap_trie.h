// The active keymap's Inputs as a trie, for the lookups every key makes: a walk of at most a
// few characters instead of bisections over the whole table. It answers exactly what the
// table's own lookups answer, the entry an exact bisection finds included, and is built once
// when a keymap becomes active.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/keymap_table.h"

namespace kavolt {

class KeymapTrie {
 public:
  KeymapTrie() = default;
  // Over entries 1..table_count of table.
  KeymapTrie(const KeymapTable& table, int table_count);

  // The number of entries it was built over.
  int EntryCount() const { return entry_count_; }
  // What table.BinSearch(s, table_count) answers.
  int Find(std::u16string_view s) const;
  // What table.HasInputPrefix(s, table_count) answers.
  bool HasPrefix(std::u16string_view s) const;
  // Find and HasPrefix of s in one walk.
  struct Lookup {
    int entry;
    bool prefix;
  };
  Lookup Look(std::u16string_view s) const;
  // A walk a character at a time, for a text that grows by one at each key: the position a
  // text leads to, from which the next character is one step.
  using Position = std::uint32_t;
  static constexpr Position kOff = 0xFFFFFFFF;  // the text begins no Input
  Position Root() const { return nodes_.empty() ? kOff : 0; }
  // Where from leads with s after it; kOff stays kOff.
  Position Follow(Position from, std::u16string_view s) const {
    for (char16_t c : s)
      from = Step(from, c);
    return from;
  }
  // Where from leads with c after it: Follow of one character, the step of every key.
  Position Step(Position from, char16_t c) const {
    if (from == 0 && c < root_ascii_.size()) {
      const std::uint32_t child = root_ascii_[c];
      return child == kNone ? kOff : child;
    }
    if (from == kOff) return kOff;
    const std::uint32_t child = Child(from, c);
    return child == kNone ? kOff : child;
  }
  // Find and HasPrefix of the text that leads to at.
  Lookup At(Position at) const;
  // The longest n of 1..longest for which text's first n characters are an Input, with the
  // entry Find answers for them; {0, -1} when there is none.
  std::pair<std::size_t, int> LongestAt(std::u16string_view text, std::size_t longest) const;

 private:
  static constexpr std::uint32_t kNone = 0;  // the root is never a child
  struct Node {
    int entry = -1;  // the entry of the Input ending here, or -1
    std::uint32_t first_child = 0;
    std::uint32_t child_count = 0;
  };
  // The child of node along c, or kNone, by its labels (Step has the root's ASCII ones at hand).
  std::uint32_t Child(std::uint32_t node, char16_t c) const;

  int entry_count_ = 0;
  std::vector<Node> nodes_;       // the root first; each node's children together, by label
  std::vector<char16_t> labels_;  // the character leading to each node
  std::array<std::uint32_t, 128> root_ascii_{};  // the root's children by ASCII character
};

}  // namespace kavolt
