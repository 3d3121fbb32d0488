// The active keymap in memory: entries sorted by Input in code-unit order, and the two lookups
// the key handler makes on every keystroke. Entry indices count from 1.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavolt {

struct KeymapEntry {
  std::u16string input;  // decoded: one character per 2-hex-digit group of the file
  std::string output;    // 4-hex-digit groups exactly as the file writes them
};

class KeymapTable {
 public:
  KeymapTable() = default;
  // Takes the entries in file order and sorts them with QuickSort(1, n).
  KeymapTable(std::vector<KeymapEntry> entries, std::u16string locale);

  int EntryCount() const { return static_cast<int>(entries_.size()); }
  // The length of the longest Input; 0 for a table without entries.
  int MaxInputLength() const { return max_input_length_; }
  const std::u16string& KeymapLocale() const { return locale_; }

  const std::u16string& InputRow(int index) const { return entries_[Slot(index)].input; }
  const std::string& OutputRow(int index) const { return entries_[Slot(index)].output; }
  // What an entry types, replaced (the order stays: it follows the Inputs).
  void SetOutputRow(int index, std::string output) {
    entries_[Slot(index)].output = std::move(output);
  }

  // Sorts entries Start..Stop: a recursive partition sort around a copy of the middle Input.
  // With equal Inputs the resulting order is this algorithm's, so it stays exactly as it is.
  void QuickSort(int Start, int Stop);

  // The index (1..table_count) of an entry whose Input equals sub_str, or -1; with duplicates,
  // the first one the bisection probes.
  int BinSearch(std::u16string_view sub_str, int table_count) const;
  // True when one of entries 1..table_count has an Input that begins with s.
  bool HasInputPrefix(std::u16string_view s, int table_count) const;

 private:
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index - 1); }
  int Bound(int table_count) const;

  std::vector<KeymapEntry> entries_;
  int max_input_length_ = 0;
  std::u16string locale_;
};

}  // namespace kavolt
