// Makes a Model from romanizations people typed and a lexicon with word counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "casual/model.h"
#include "casual/ngram_counter.h"

namespace kavolt::casual {

// A native word, one romanization of it, and how many people typed that one.
struct SpellingPair {
  std::string native;
  std::string roman;
  double weight = 1;
};

struct LexiconEntry {
  std::string word;
  double count = 0;  // 0: known to a dictionary, never counted in text
};

struct TrainingOptions {
  int order = 3;         // of the joint n-gram
  int native_order = 5;  // of the n-gram over native units
  NgramCounter::Smoothing smoothing = NgramCounter::Smoothing::kKneserNey;  // the joint one's
  NgramCounter::Smoothing native_smoothing = NgramCounter::Smoothing::kKneserNey;
  double native_min_count = 2;        // of its n-grams of three units or more
  int em_iterations = 6;              // aligning the two sides
  std::size_t max_chunk = 4;          // the most Latin letters one unit may be spelled with
  double min_spelling_share = 0.001;  // of a unit's spellings, below which one is forgotten
  double min_silent_share = 0.02;     // the same for a unit spelled by no letter
  // The geometric mean of P(chunk | unit) over a pair's best alignment below which the pair is
  // not learned (0: every pair is).
  double min_pair_likelihood = 0;
  double dictionary_count = 0.5;  // what a word no text counted weighs
  // A way of spelling that people type more often than the training pairs show: every pair
  // spelled with also_spelled_from (letters) is also learned spelled with also_spelled_to in its
  // place, at also_spelled_share of its count (0: not at all).
  std::string also_spelled_from;
  std::string also_spelled_to;
  double also_spelled_share = 0;
  Model::Weights weights;
};

// Reads "native<TAB>roman<TAB>count" lines. A pair whose romanization is not all letters is left
// out (people sometimes typed digits or marks); a malformed line is described in problems.
std::vector<SpellingPair> ReadSpellingPairs(std::string_view text,
                                            std::vector<std::string>& problems);
// Reads "word<TAB>count" lines (a bare word counts 0); a malformed line goes to problems.
std::vector<LexiconEntry> ReadLexicon(std::string_view text, std::vector<std::string>& problems);

// Aligns each pair's native units with chunks of its Latin letters (EM over P(chunk | unit)),
// counts the aligned pairs in a joint n-gram, and adds the lexicon
// and the pairs' native words as the words candidates are preferred from. Deterministic.
Model Train(const std::vector<SpellingPair>& pairs, const std::vector<LexiconEntry>& lexicon,
            const TrainingOptions& options);

}  // namespace kavolt::casual
