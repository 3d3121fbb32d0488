/*
 * Counts weighted symbol sequences under each history the order allows, then turns the counts into
 * smoothed log probabilities for a back-off model. Add only fills counts_, and Build reads it
 * without changing it, so sequences can be added and the model built again. Build goes from short
 * histories to long ones, because a longer history's probability mixes in the one already found
 * for its suffix.
 */
#include "casual/ngram_counter.h"

#include <algorithm>
#include <cmath>

namespace kavolt::casual {

void NgramCounter::Add(const std::vector<std::uint32_t>& symbols, double weight) {
  for (std::size_t i = 1; i < symbols.size(); ++i) {
    // k is the n-gram's length, so the history is the k - 1 symbols before i. With order 3 and
    // symbols 0, 5, 1, the last one is counted after {}, {5} and {0, 5}. Counting the shorter ones
    // too gives each history's suffix an id in Build.
    for (std::size_t k = 1; k <= order_ && k <= i + 1; ++k) {
      History history(symbols.begin() + static_cast<std::ptrdiff_t>(i + 1 - k),
                      symbols.begin() + static_cast<std::ptrdiff_t>(i));
      counts_[history][symbols[i]] += weight;
    }
  }
}

BackoffNgram NgramCounter::Build(std::uint32_t symbol_count, std::uint32_t start_symbol,
                                 double min_long_count) const {
  // Histories by length, then by symbols: a history's shorter one always comes first.
  std::vector<const History*> histories;
  for (const auto& entry : counts_)
    histories.push_back(&entry.first);
  std::stable_sort(histories.begin(), histories.end(),
                   [](const History* a, const History* b) { return a->size() < b->size(); });
  std::map<History, std::uint32_t> ids;
  for (const History* h : histories)
    ids.emplace(*h, static_cast<std::uint32_t>(ids.size()));
  if (ids.empty()) ids.emplace(History{}, 0);

  std::vector<BackoffNgram::Context> contexts(ids.size());
  std::map<History, double> lambda;  // how much a history trusts its own counts
  std::map<History, double> totals;
  for (const History* h : histories) {
    const auto& next = counts_.at(*h);
    double total = 0;
    for (const auto& entry : next)
      total += entry.second;
    totals[*h] = total;
    // Counts of 3 and 1 make a total of 4 over 2 different symbols: 4/6 goes to the counts, 2/6 to
    // the shorter history.
    lambda[*h] = total / (total + static_cast<double>(next.size()));
    const std::uint32_t id = ids.at(*h);
    contexts[id].log_backoff = static_cast<float>(std::log(1 - lambda[*h]));
    contexts[id].shorter = h->empty() ? 0 : ids.at(History(h->begin() + 1, h->end()));
  }
  // The start symbol is never predicted.
  const double vocabulary = std::max(1.0, static_cast<double>(symbol_count) - 1);
  std::map<std::pair<History, std::uint32_t>, double> probs;
  const auto interpolated = [&](auto& self, const History& h, std::uint32_t symbol) -> double {
    const auto seen = probs.find({h, symbol});
    if (seen != probs.end()) return seen->second;
    const auto l = lambda.find(h);
    const double keep = l == lambda.end() ? 1.0 : 1 - l->second;
    if (h.empty()) return keep / vocabulary;
    return keep * self(self, History(h.begin() + 1, h.end()), symbol);
  };
  std::vector<BackoffNgram::Transition> transitions;
  for (const History* h : histories) {
    for (const auto& [symbol, count] : counts_.at(*h)) {
      // A skipped n-gram is missing from probs too, so interpolated later backs off for it.
      if (h->size() >= 2 && count < min_long_count) continue;
      const double lower =
          h->empty() ? 1.0 / vocabulary
                     : interpolated(interpolated, History(h->begin() + 1, h->end()), symbol);
      const double p = lambda.at(*h) * count / totals.at(*h) + (1 - lambda.at(*h)) * lower;
      probs[{*h, symbol}] = p;
      // The longest history that what was seen so far can continue from.
      History reached = *h;
      reached.push_back(symbol);
      if (reached.size() > order_ - 1) reached.erase(reached.begin());
      // Stops at the empty history at the latest, which Add counts at each position.
      while (!ids.count(reached))
        reached.erase(reached.begin());
      transitions.push_back({ids.at(*h), symbol, static_cast<float>(std::log(p)), ids.at(reached)});
    }
  }
  const auto start = ids.find(History{start_symbol});
  return BackoffNgram(symbol_count, start == ids.end() ? 0 : start->second, std::move(contexts),
                      std::move(transitions));
}

}  // namespace kavolt::casual
