#include "engine/keymap_table.h"

#include <algorithm>
#include <utility>

namespace kavolt {

KeymapTable::KeymapTable(std::vector<KeymapEntry> entries, std::u16string locale)
    : entries_(std::move(entries)), locale_(std::move(locale)) {
  for (const KeymapEntry& entry : entries_) {
    max_input_length_ = std::max(max_input_length_, static_cast<int>(entry.input.size()));
  }
  if (!entries_.empty()) QuickSort(1, EntryCount());
}

void KeymapTable::QuickSort(int Start, int Stop) {
  // std::u16string compares char16_t code units as unsigned numbers, the order lookups rely on.
  const std::u16string pivot = InputRow((Start + Stop) / 2);
  int i = Start;
  int j = Stop;
  do {
    while (InputRow(i) < pivot)
      ++i;
    while (pivot < InputRow(j))
      --j;
    if (i <= j) {
      std::swap(entries_[Slot(i)], entries_[Slot(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (Start < j) QuickSort(Start, j);
  if (i < Stop) QuickSort(i, Stop);
}

int KeymapTable::Bound(int table_count) const { return std::clamp(table_count, 0, EntryCount()); }

int KeymapTable::BinSearch(std::u16string_view sub_str, int table_count) const {
  int lo = 1;
  int hi = Bound(table_count);
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int order = std::u16string_view(InputRow(mid)).compare(sub_str);
    if (order == 0) return mid;
    if (order > 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return -1;
}

bool KeymapTable::HasInputPrefix(std::u16string_view s, int table_count) const {
  // The Inputs that begin with s sort together, right from the first Input not below s; so one
  // bisection answers what a walk over the whole table would.
  auto end = entries_.begin() + Bound(table_count);
  auto first = std::lower_bound(
      entries_.begin(), end, s,
      [](const KeymapEntry& entry, std::u16string_view key) { return entry.input < key; });
  return first != end && std::u16string_view(first->input).starts_with(s);
}

}  // namespace kavolt
