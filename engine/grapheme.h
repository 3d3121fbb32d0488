// Unicode's grapheme clusters, as far as erasing and moving over them needs: which characters
// join the cluster before them (combining signs, vowel signs, viramas, the zero-width joiners).
#pragma once

namespace kavolt {

// Grapheme_Cluster_Break Extend, SpacingMark or ZWJ (Unicode's character database).
bool JoinsClusterBefore(char16_t c);

}  // namespace kavolt
