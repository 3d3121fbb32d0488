#include "casual/training.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "casual/native_units.h"
#include "casual/ngram_counter.h"
#include "casual/roman.h"
#include "casual/text_lines.h"

namespace kavolt::casual {
namespace {

// Keeps empty fields and returns at least one, so callers may read fields[0] unchecked.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

bool ParseNumber(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" fails, and so do negative values, infinity and NaN.
  return error == std::errc() && end == text.data() + text.size() && value >= 0 &&
         std::isfinite(value);
}

// One pair to align: its units as indices and its letters.
struct AlignmentCase {
  // Positions in Train's units list, where 0 is never a real unit.
  std::vector<std::uint32_t> units;
  std::string roman;
  double weight;
};

class Aligner {
 public:
  Aligner(const std::vector<AlignmentCase>& cases, std::size_t max_chunk)
      : cases_(cases), max_chunk_(max_chunk) {}

  // Aligns, then forgets the spellings of a unit rarer than min_share of its spellings: most
  // are slips of the alignment, and each one a unit may have costs the search time.
  // A unit spelled by no letter may stand anywhere in a word, so such a spelling must be
  // commoner, min_silent_share, to be kept.
  void Run(int iterations, double min_share, double min_silent_share) {
    for (int iteration = 0; iteration < iterations; ++iteration)
      Step(iteration == 0);
    std::map<std::uint32_t, double> kept;
    for (auto entry = prob_.begin(); entry != prob_.end();) {
      // Chunks hold only letters, so a key ending in the colon has an empty chunk.
      const bool silent = entry->first.back() == ':';
      if (entry->second < (silent ? min_silent_share : min_share)) {
        entry = prob_.erase(entry);
      } else {
        kept[UnitOf(entry->first)] += entry->second;
        ++entry;
      }
    }
    // Rescales what is left of each unit to sum to one: shares 0.95 and 0.0495 left after dropping
    // 0.0005 are divided by 0.9995.
    for (auto& [key, p] : prob_)
      p /= kept[UnitOf(key)];
  }

  // The best alignment of a case: (unit, chunk) pairs in order; empty when there is none.
  std::vector<std::pair<std::uint32_t, std::string>> Best(const AlignmentCase& c) const {
    const std::size_t n = c.units.size();
    const std::size_t m = c.roman.size();
    constexpr double kNone = -1e300;
    // best[at(i, j)] is the highest log probability of spelling the first j letters with the first
    // i units, and back holds the length of the last chunk on that path. With 3 letters a row has
    // 4 cells, so at(1, 2) is 6.
    std::vector<double> best((n + 1) * (m + 1), kNone);
    std::vector<std::size_t> back((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    best[at(0, 0)] = 0;
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j <= m; ++j) {
        if (best[at(i, j)] == kNone) continue;
        for (std::size_t k = 0; k <= max_chunk_ && j + k <= m; ++k) {
          const double p = Prob(c.units[i], c.roman.substr(j, k));
          if (p <= 0) continue;
          const double score = best[at(i, j)] + std::log(p);
          // The strict comparison keeps the first of equal scores, which is the one with the
          // longer last chunk, since j rises.
          if (score > best[at(i + 1, j + k)]) {
            best[at(i + 1, j + k)] = score;
            back[at(i + 1, j + k)] = k;
          }
        }
      }
    }
    // Happens when the letters outnumber what the units can hold, or when a spelling the word
    // needs was forgotten.
    if (best[at(n, m)] == kNone) return {};
    std::vector<std::pair<std::uint32_t, std::string>> path(n);
    std::size_t j = m;
    for (std::size_t i = n; i > 0; --i) {
      const std::size_t k = back[at(i, j)];
      path[i - 1] = {c.units[i - 1], c.roman.substr(j - k, k)};
      j -= k;
    }
    return path;
  }

  // P(chunk | unit) as aligned; 0 for a spelling never seen or forgotten.
  double Prob(std::uint32_t unit, std::string_view chunk) const {
    const auto found = prob_.find(Key(unit, chunk));
    return found == prob_.end() ? 0.0 : found->second;
  }

 private:
  static std::uint32_t UnitOf(const std::string& key) {
    return static_cast<std::uint32_t>(std::stoul(key.substr(0, key.find(':'))));
  }
  static std::string Key(std::uint32_t unit, std::string_view chunk) {
    std::string key = std::to_string(unit);
    key += ':';
    key += chunk;
    return key;
  }
  // The first pass knows nothing: any chunk alike, none somewhat less likely.
  double Emission(bool first, std::uint32_t unit, std::string_view chunk) const {
    if (first) return chunk.empty() ? 0.2 : 1.0;
    return Prob(unit, chunk);
  }

  // One EM pass: the expected count of each (unit, chunk) over all alignments of all cases, then
  // normalized per unit.
  void Step(bool first) {
    std::map<std::string, double> counts;
    std::map<std::uint32_t, double> totals;
    for (const AlignmentCase& c : cases_) {
      const std::size_t n = c.units.size();
      const std::size_t m = c.roman.size();
      const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
      // fwd sums the ways the first i units can spell the first j letters; bwd sums the ways the
      // remaining units can spell the remaining letters.
      std::vector<double> fwd((n + 1) * (m + 1), 0.0);
      std::vector<double> bwd((n + 1) * (m + 1), 0.0);
      fwd[at(0, 0)] = 1;
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j <= m; ++j) {
          if (fwd[at(i, j)] == 0) continue;
          for (std::size_t k = 0; k <= max_chunk_ && j + k <= m; ++k)
            fwd[at(i + 1, j + k)] +=
                fwd[at(i, j)] * Emission(first, c.units[i], std::string_view(c.roman).substr(j, k));
        }
      const double z = fwd[at(n, m)];
      // No alignment exists, as with 1 unit, 5 letters and chunks of at most 4; dividing by z
      // would fail.
      if (z <= 0) continue;
      bwd[at(n, m)] = 1;
      for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m + 1; j-- > 0;) {
          double sum = 0;
          for (std::size_t k = 0; k <= max_chunk_ && j + k <= m; ++k)
            sum += Emission(first, c.units[i], std::string_view(c.roman).substr(j, k)) *
                   bwd[at(i + 1, j + k)];
          bwd[at(i, j)] = sum;
        }
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j <= m; ++j) {
          if (fwd[at(i, j)] == 0) continue;
          for (std::size_t k = 0; k <= max_chunk_ && j + k <= m; ++k) {
            const std::string_view chunk = std::string_view(c.roman).substr(j, k);
            // The share of all alignments that use this chunk here. In the first pass, two units
            // spelling "ab" have splits weighing 0.2, 1 and 0.2, so one letter each gets 1/1.4,
            // about 0.71.
            const double posterior =
                fwd[at(i, j)] * Emission(first, c.units[i], chunk) * bwd[at(i + 1, j + k)] / z;
            // Dropping negligible shares keeps the table from filling with chunks that hardly
            // occur.
            if (posterior < 1e-6) continue;
            counts[Key(c.units[i], chunk)] += c.weight * posterior;
            totals[c.units[i]] += c.weight * posterior;
          }
        }
    }
    // Replaced only after the last case, because Emission reads the previous pass's values
    // throughout.
    prob_.clear();
    for (const auto& [key, count] : counts) {
      const auto unit = static_cast<std::uint32_t>(std::stoul(key.substr(0, key.find(':'))));
      prob_[key] = count / totals[unit];
    }
  }

  const std::vector<AlignmentCase>& cases_;
  std::size_t max_chunk_;
  std::unordered_map<std::string, double> prob_;
};

}  // namespace

std::vector<SpellingPair> ReadSpellingPairs(std::string_view text,
                                            std::vector<std::string>& problems) {
  std::vector<SpellingPair> pairs;
  ForEachLine(text, [&](std::size_t number, std::string_view line) {
    const auto fields = Fields(line);
    double weight = 1;
    if (fields.size() != 3 || fields[0].empty() || !ParseNumber(fields[2], weight)) {
      problems.push_back("line " + std::to_string(number) +
                         ": not a native word, a romanization and a count");
      return;
    }
    const std::string roman = LowerLetters(fields[1]);
    // Well-formed lines with an unusable romanization or invalid UTF-8 are dropped without a
    // problem being reported.
    if (roman.empty() || NativeUnits(fields[0]).empty()) return;
    pairs.push_back({std::string(fields[0]), roman, weight});
  });
  return pairs;
}

std::vector<LexiconEntry> ReadLexicon(std::string_view text, std::vector<std::string>& problems) {
  std::vector<LexiconEntry> entries;
  ForEachLine(text, [&](std::size_t number, std::string_view line) {
    const auto fields = Fields(line);
    double count = 0;
    if (fields.size() > 2 || fields[0].empty() ||
        (fields.size() == 2 && !ParseNumber(fields[1], count))) {
      problems.push_back("line " + std::to_string(number) + ": not a word and a count");
      return;
    }
    entries.push_back({std::string(fields[0]), count});
  });
  return entries;
}

Model Train(const std::vector<SpellingPair>& pairs, const std::vector<LexiconEntry>& lexicon,
            const TrainingOptions& options) {
  std::vector<std::string> units{""};
  std::map<std::string, std::uint32_t> unit_ids;
  std::vector<AlignmentCase> cases;
  const auto add_case = [&](const std::string& native, std::string roman, double weight) {
    AlignmentCase c{{}, SearchedLetters(roman), weight};
    if (c.roman.empty()) return;
    for (const std::string& unit : NativeUnits(native)) {
      const auto [place, added] = unit_ids.emplace(unit, static_cast<std::uint32_t>(units.size()));
      if (added) units.push_back(unit);
      c.units.push_back(place->second);
    }
    if (!c.units.empty()) cases.push_back(std::move(c));
  };
  const std::string& from = options.also_spelled_from;
  for (const SpellingPair& pair : pairs) {
    const std::string roman = LowerLetters(pair.roman);
    add_case(pair.native, roman, pair.weight);
    if (options.also_spelled_share <= 0 || from.empty() || roman.find(from) == std::string::npos)
      continue;
    // Through LowerLetters again: no longer than a word may be.
    add_case(pair.native, LowerLetters(Respelled(roman, from, options.also_spelled_to)),
             pair.weight * options.also_spelled_share);
  }

  Aligner aligner(cases, options.max_chunk);
  aligner.Run(options.em_iterations, options.min_spelling_share, options.min_silent_share);

  std::vector<Model::Token> tokens{{0, ""}, {0, ""}};
  std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> token_ids;
  NgramCounter spelling(options.order, options.smoothing);
  for (const AlignmentCase& c : cases) {
    const auto path = aligner.Best(c);
    if (path.empty()) continue;
    // A pair whose letters spell its units only in ways almost no other pair does is a slip of
    // whoever typed it (Tamil's "pala", six times for என): learned, it would outrank the word
    // meant.
    if (options.min_pair_likelihood > 0) {
      double log_prob = 0;
      for (const auto& [unit, chunk] : path)
        log_prob += std::log(aligner.Prob(unit, chunk));
      if (log_prob / static_cast<double>(path.size()) < std::log(options.min_pair_likelihood))
        continue;
    }
    std::vector<std::uint32_t> sequence{0};
    for (const auto& [unit, chunk] : path) {
      const auto [place, added] =
          token_ids.emplace(std::make_pair(unit, chunk), static_cast<std::uint32_t>(tokens.size()));
      if (added) tokens.push_back({unit, chunk});
      sequence.push_back(place->second);
    }
    sequence.push_back(1);
    spelling.Add(sequence, c.weight);
  }

  // A word may write a joiner after any virama, which its letters do not spell: such units are
  // the lexicon's (and spelled as the unit without it), whether or not a pair wrote one.
  const std::size_t spelled_units = units.size();
  for (std::size_t u = 1; u < spelled_units; ++u) {
    if (!EndsInVirama(units[u])) continue;
    for (const std::string_view joiner : kJoiners) {
      const std::string joined = units[u] + std::string(joiner);
      if (unit_ids.emplace(joined, static_cast<std::uint32_t>(units.size())).second)
        units.push_back(joined);
    }
  }

  // The words, most frequent first; the pairs' own native words are words too.
  std::map<std::string, double> counts;
  for (const LexiconEntry& entry : lexicon)
    counts[entry.word] += entry.count;
  for (const SpellingPair& pair : pairs)
    counts.emplace(pair.native, 0.0);
  // A word written with a joiner after a virama and without (ಆಫ್‌, ಆಫ್) is one word,
  // with the counts of both: two candidates that look the same would say nothing, and the search
  // reaches both spellings with the same letters. It is written without, unless the texts write it
  // with clearly more often (more than twice, each count and one): a Tamil dictionary writes a
  // joiner after every virama, some Hindi text one here and there.
  struct Forms {
    double count = 0;  // of all its forms
    double plain = 0;  // of the form without joiners
    std::string joined;
    double joined_count = -1;  // of its likeliest form with them
  };
  std::map<std::string, Forms> forms;  // by the word without joiners
  for (const auto& [word, count] : counts) {
    const std::string key = WithoutJoiners(word);
    Forms& f = forms[key];
    f.count += count;
    if (key == word) {
      f.plain = count;
    } else if (count > f.joined_count) {
      f.joined = word;
      f.joined_count = count;
    }
  }
  double total = 0;
  for (const auto& [word, f] : forms)
    total += f.count + options.dictionary_count;
  std::vector<Model::Word> words;
  words.reserve(forms.size());
  for (const auto& [word, f] : forms)
    words.push_back({f.joined_count + 1 > 2 * (f.plain + 1) ? f.joined : word,
                     static_cast<float>(std::log((f.count + options.dictionary_count) / total))});
  std::stable_sort(words.begin(), words.end(), [](const Model::Word& a, const Model::Word& b) {
    return a.log_prob > b.log_prob;
  });

  // Which unit sequences make words: every word the model knows counts once.
  NgramCounter native(options.native_order, options.native_smoothing);
  for (const Model::Word& word : words) {
    std::vector<std::uint32_t> sequence{Model::kNativeStart};
    for (const std::string& unit : NativeUnits(word.text)) {
      // As the search scores it: a joiner after a virama is spelled as the unit without it.
      const std::string_view spelled_as = SpelledAs(unit);
      const auto found = unit_ids.find(spelled_as.empty() ? unit : std::string(spelled_as));
      if (found == unit_ids.end()) {
        sequence.clear();
        break;
      }
      sequence.push_back(Model::NativeSymbol(found->second));
    }
    if (sequence.size() < 2) continue;
    sequence.push_back(Model::kNativeEnd);
    native.Add(sequence, 1);
  }
  BackoffNgram spelling_model = spelling.Build(static_cast<std::uint32_t>(tokens.size()), 0);
  BackoffNgram native_model = native.Build(static_cast<std::uint32_t>(units.size() + 1),
                                           Model::kNativeStart, options.native_min_count);
  return Model(std::move(units), std::move(tokens), std::move(spelling_model),
               std::move(native_model), std::move(words), options.weights);
}

}  // namespace kavolt::casual
