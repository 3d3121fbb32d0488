#include "casual/training.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "casual/native_units.h"
#include "casual/roman.h"

namespace kavolt::casual {
namespace {

// Splits text into lines (without their line ends), numbered from 1.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) each(number, line);
  }
}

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
  return error == std::errc() && end == text.data() + text.size() && value >= 0 &&
         std::isfinite(value);
}

// One pair to align: its units as indices and its letters.
struct AlignmentCase {
  std::vector<std::uint32_t> units;
  std::string roman;
  double weight;
};

class Aligner {
 public:
  Aligner(const std::vector<AlignmentCase>& cases, std::size_t max_chunk)
      : cases_(cases), max_chunk_(max_chunk) {}

  void Run(int iterations) {
    for (int iteration = 0; iteration < iterations; ++iteration)
      Step(iteration == 0);
  }

  // The best alignment of a case: (unit, chunk) pairs in order; empty when there is none.
  std::vector<std::pair<std::uint32_t, std::string>> Best(const AlignmentCase& c) const {
    const std::size_t n = c.units.size();
    const std::size_t m = c.roman.size();
    constexpr double kNone = -1e300;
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
          if (score > best[at(i + 1, j + k)]) {
            best[at(i + 1, j + k)] = score;
            back[at(i + 1, j + k)] = k;
          }
        }
      }
    }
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

 private:
  static std::string Key(std::uint32_t unit, std::string_view chunk) {
    std::string key = std::to_string(unit);
    key += ':';
    key += chunk;
    return key;
  }
  double Prob(std::uint32_t unit, std::string_view chunk) const {
    const auto found = prob_.find(Key(unit, chunk));
    return found == prob_.end() ? 0.0 : found->second;
  }
  // The first pass knows nothing: any chunk alike, none somewhat less likely.
  double Emission(bool first, std::uint32_t unit, std::string_view chunk) const {
    if (first) return chunk.empty() ? 0.2 : 1.0;
    return Prob(unit, chunk);
  }

  void Step(bool first) {
    std::map<std::string, double> counts;
    std::map<std::uint32_t, double> totals;
    for (const AlignmentCase& c : cases_) {
      const std::size_t n = c.units.size();
      const std::size_t m = c.roman.size();
      const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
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
            const double posterior =
                fwd[at(i, j)] * Emission(first, c.units[i], chunk) * bwd[at(i + 1, j + k)] / z;
            if (posterior < 1e-6) continue;
            counts[Key(c.units[i], chunk)] += c.weight * posterior;
            totals[c.units[i]] += c.weight * posterior;
          }
        }
    }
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

using History = std::vector<std::uint32_t>;

// Witten-Bell smoothed joint n-gram over token sequences, in the backoff form the model reads.
class NgramBuilder {
 public:
  explicit NgramBuilder(int order) : order_(static_cast<std::size_t>(order)) {}

  void Add(const std::vector<std::uint32_t>& tokens, double weight) {
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      for (std::size_t k = 1; k <= order_ && k <= i + 1; ++k) {
        History history(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1 - k),
                        tokens.begin() + static_cast<std::ptrdiff_t>(i));
        counts_[history][tokens[i]] += weight;
      }
    }
  }

  void Build(std::size_t token_count, std::uint32_t start_token, std::uint32_t& start_context,
             std::vector<Model::Context>& contexts, std::vector<Model::Transition>& transitions) {
    // Histories by length, then by tokens: a history's shorter one always comes first.
    std::vector<const History*> order;
    for (const auto& entry : counts_)
      order.push_back(&entry.first);
    std::stable_sort(order.begin(), order.end(),
                     [](const History* a, const History* b) { return a->size() < b->size(); });
    std::map<History, std::uint32_t> ids;
    for (const History* h : order)
      ids.emplace(*h, static_cast<std::uint32_t>(ids.size()));
    contexts.assign(ids.size(), {});
    std::map<History, double> lambda;
    for (const History* h : order) {
      const auto& next = counts_.at(*h);
      double total = 0;
      for (const auto& [token, count] : next)
        total += count;
      const double distinct = static_cast<double>(next.size());
      lambda[*h] = total / (total + distinct);
      const std::uint32_t id = ids.at(*h);
      contexts[id].log_backoff = static_cast<float>(std::log(1 - lambda[*h]));
      contexts[id].shorter = h->empty() ? 0 : ids.at(History(h->begin() + 1, h->end()));
    }
    const double vocabulary = static_cast<double>(token_count - 1);
    for (const History* h : order) {
      const auto& next = counts_.at(*h);
      double total = 0;
      for (const auto& [token, count] : next)
        total += count;
      for (const auto& [token, count] : next) {
        const double lower =
            h->empty() ? 1.0 / vocabulary
                       : Interpolated(History(h->begin() + 1, h->end()), token, vocabulary, lambda);
        const double p = lambda.at(*h) * count / total + (1 - lambda.at(*h)) * lower;
        probs_[{*h, token}] = p;
        // The longest history that what was seen so far can continue from.
        History reached = *h;
        reached.push_back(token);
        if (reached.size() > order_ - 1) reached.erase(reached.begin());
        while (!ids.count(reached))
          reached.erase(reached.begin());
        transitions.push_back(
            {ids.at(*h), token, static_cast<float>(std::log(p)), ids.at(reached)});
      }
    }
    start_context = ids.at(History{start_token});
  }

 private:
  double Interpolated(const History& h, std::uint32_t token, double vocabulary,
                      const std::map<History, double>& lambda) const {
    const auto seen = probs_.find({h, token});
    if (seen != probs_.end()) return seen->second;
    const auto l = lambda.find(h);
    if (h.empty()) return (l == lambda.end() ? 1.0 : 1 - l->second) / vocabulary;
    const double lower = Interpolated(History(h.begin() + 1, h.end()), token, vocabulary, lambda);
    return l == lambda.end() ? lower : (1 - l->second) * lower;
  }

  std::size_t order_;
  std::map<History, std::map<std::uint32_t, double>> counts_;
  std::map<std::pair<History, std::uint32_t>, double> probs_;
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
  for (const SpellingPair& pair : pairs) {
    AlignmentCase c{{}, LowerLetters(pair.roman), pair.weight};
    if (c.roman.empty()) continue;
    for (const std::string& unit : NativeUnits(pair.native)) {
      const auto [place, added] = unit_ids.emplace(unit, static_cast<std::uint32_t>(units.size()));
      if (added) units.push_back(unit);
      c.units.push_back(place->second);
    }
    if (!c.units.empty()) cases.push_back(std::move(c));
  }

  Aligner aligner(cases, options.max_chunk);
  aligner.Run(options.em_iterations);

  std::vector<Model::Token> tokens{{0, ""}, {0, ""}};
  std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> token_ids;
  NgramBuilder ngrams(options.order);
  for (const AlignmentCase& c : cases) {
    const auto path = aligner.Best(c);
    if (path.empty()) continue;
    std::vector<std::uint32_t> sequence{0};
    for (const auto& [unit, chunk] : path) {
      const auto [place, added] =
          token_ids.emplace(std::make_pair(unit, chunk), static_cast<std::uint32_t>(tokens.size()));
      if (added) tokens.push_back({unit, chunk});
      sequence.push_back(place->second);
    }
    sequence.push_back(1);
    ngrams.Add(sequence, c.weight);
  }
  std::uint32_t start_context = 0;
  std::vector<Model::Context> contexts;
  std::vector<Model::Transition> transitions;
  ngrams.Build(tokens.size(), 0, start_context, contexts, transitions);

  // The words, most frequent first; the pairs' own native words are words too.
  std::map<std::string, double> counts;
  for (const LexiconEntry& entry : lexicon)
    counts[entry.word] += entry.count;
  for (const SpellingPair& pair : pairs)
    counts.emplace(pair.native, 0.0);
  double total = 0;
  for (const auto& [word, count] : counts)
    total += count + options.dictionary_count;
  std::vector<Model::Word> words;
  words.reserve(counts.size());
  for (const auto& [word, count] : counts)
    words.push_back(
        {word, static_cast<float>(std::log((count + options.dictionary_count) / total))});
  std::stable_sort(words.begin(), words.end(), [](const Model::Word& a, const Model::Word& b) {
    return a.log_prob > b.log_prob;
  });
  return Model(std::move(units), std::move(tokens), start_context, std::move(contexts),
               std::move(transitions), std::move(words), options.weights);
}

}  // namespace kavolt::casual
