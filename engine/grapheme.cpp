/*
 * Decides whether a character joins the cluster before it by a binary search over a table of
 * inclusive ranges.
 */
#include "engine/grapheme.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kavolt {
namespace {

struct Range {
  std::uint16_t first;
  std::uint16_t last;
};

// Must ascend by first without overlap: the lookup tests only one range.
constexpr Range kJoining[] = {
#include "engine/grapheme_extend.inc"
};

}  // namespace

bool JoinsClusterBefore(char16_t c) {
  const auto after = std::upper_bound(std::begin(kJoining), std::end(kJoining), c,
                                      [](char16_t code, const Range& r) { return code < r.first; });
  return after != std::begin(kJoining) && c <= std::prev(after)->last;
}

}  // namespace kavolt
