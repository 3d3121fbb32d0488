// Lookups in sorted records, which the model makes at random and by the thousand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavolt::casual {

// The first record in [first, last), sorted by field, whose field is not below value. It
// halves without branching on the comparison (a conditional move instead): the search looks
// up at random, and a mispredicted branch at every step would cost more than the step.
template <class Record, class Field>
const Record* FirstNotBefore(const Record* first, const Record* last, std::uint32_t value,
                             Field Record::*field) {
  std::size_t count = static_cast<std::size_t>(last - first);
  if (count == 0) return last;
  while (count > 1) {
    const std::size_t half = count / 2;
    first = first[half - 1].*field < value ? first + half : first;
    count -= half;
  }
  return first->*field < value ? first + 1 : first;
}

}  // namespace kavolt::casual
