/*
 * Tallies how often each symbol follows each history of up to order - 1 symbols, then turns the
 * tallies into a smoothed table of log probabilities. Add fills counts_, and Build, which leaves
 * it untouched, has one of the two smoothers split each history's probability into the symbols'
 * own shares and a rest for the shorter history. Build works from the shortest histories up,
 * because a longer one's probabilities are mixed from those already worked out for its suffix.
 */
#include "casual/ngram_counter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kavolt::casual {

// The first symbol serves only as history and is never counted as a prediction. With order 3, {0,
// 5, 1} counts 5 after {} and {0}, then 1 after {}, {5} and {0, 5}. So every counted history's
// suffix is counted too, which the ids.at lookups in Build rely on.
void NgramCounter::Add(const std::vector<std::uint32_t>& symbols, double weight) {
  for (std::size_t i = 1; i < symbols.size(); ++i) {
    for (std::size_t k = 1; k <= order_ && k <= i + 1; ++k) {
      History history(symbols.begin() + static_cast<std::ptrdiff_t>(i + 1 - k),
                      symbols.begin() + static_cast<std::ptrdiff_t>(i));
      counts_[history][symbols[i]] += weight;
    }
  }
}

std::map<NgramCounter::History, NgramCounter::Shares> NgramCounter::WittenBell() const {
  std::map<History, Shares> shares;
  for (const auto& [h, next] : counts_) {
    double total = 0;
    for (const auto& entry : next)
      total += entry.second;
    // Counts of 3 and 1 give 4 / (4 + 2): the symbols keep 1/2 and 1/6, and 1/3 is left to the
    // shorter history.
    const double trust = total / (total + static_cast<double>(next.size()));
    Shares& s = shares[h];
    for (const auto& [symbol, count] : next)
      s.own[symbol] = trust * count / total;
    s.rest = 1 - trust;
  }
  return shares;
}

std::map<NgramCounter::History, NgramCounter::Shares> NgramCounter::KneserNey(
    std::uint32_t start_symbol) const {
  // How many different symbols came before each n-gram: what a shorter history counts, but
  // for an n-gram at the start, which nothing can come before.
  std::map<History, std::map<std::uint32_t, double>> before;
  for (const auto& [h, next] : counts_) {
    if (h.empty()) continue;
    auto& shorter = before[History(h.begin() + 1, h.end())];
    for (const auto& entry : next)
      shorter[entry.first] += 1;
  }
  const auto counted = [&](const History& h, std::uint32_t symbol, double count) {
    // The longest n-grams keep their raw counts as well, since no longer ones were counted to tell
    // what came before them.
    if (h.size() + 1 >= order_ || (!h.empty() && h.front() == start_symbol)) return count;
    const auto found = before.find(h);
    if (found == before.end()) return count;
    const auto seen = found->second.find(symbol);
    return seen == found->second.end() ? count : seen->second;
  };
  // Three discounts per n-gram length, for counts of one, two, and three or more, from how many
  // n-grams were counted one to four times.
  std::vector<std::array<double, 5>> how_many(order_ + 1, std::array<double, 5>{});
  for (const auto& [h, next] : counts_)
    for (const auto& [symbol, count] : next) {
      const long rounded = std::lround(counted(h, symbol, count));
      if (rounded >= 1 && rounded <= 4) how_many[h.size() + 1][rounded] += 1;
    }
  std::vector<std::array<double, 4>> discounts(order_ + 1);
  for (std::size_t length = 1; length <= order_; ++length) {
    const auto& n = how_many[length];
    const double y = n[1] + 2 * n[2] > 0 ? n[1] / (n[1] + 2 * n[2]) : 0.5;
    for (int k = 1; k <= 3; ++k) {
      // With 10 n-grams counted once, 5 twice and 3 three times, y is 0.5 and the first two
      // discounts are 0.5 and 1.1.
      double d = n[k] > 0 ? k - (k + 1) * y * n[k + 1] / n[k] : 0.5 * k;
      if (!std::isfinite(d)) d = 0.5 * k;
      discounts[length][k] = std::clamp(d, 0.05, static_cast<double>(k));
    }
  }
  std::map<History, Shares> shares;
  for (const auto& [h, next] : counts_) {
    std::map<std::uint32_t, double> own;
    double total = 0;
    for (const auto& [symbol, count] : next)
      total += own[symbol] = counted(h, symbol, count);
    Shares& s = shares[h];
    double left = 0;
    for (auto& [symbol, count] : own) {
      const int kind = count < 1.5 ? 1 : count < 2.5 ? 2 : 3;
      // Weighted counts can be below the discount; the cap keeps a share from going negative, and
      // the shares and rest still sum to 1.
      const double d = std::min(discounts[h.size() + 1][kind], count);
      left += d;
      s.own[symbol] = (count - d) / total;
    }
    s.rest = left / total;
  }
  return shares;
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
  // Ids run from 0 in this order, so the empty history is 0 and the transitions below come out
  // sorted by history, then symbol.
  for (const History* h : histories)
    ids.emplace(*h, static_cast<std::uint32_t>(ids.size()));
  if (ids.empty()) ids.emplace(History{}, 0);

  const std::map<History, Shares> shares =
      smoothing_ == Smoothing::kKneserNey ? KneserNey(start_symbol) : WittenBell();
  std::vector<BackoffNgram::Context> contexts(ids.size());
  for (const History* h : histories) {
    const std::uint32_t id = ids.at(*h);
    contexts[id].log_backoff = static_cast<float>(std::log(shares.at(*h).rest));
    contexts[id].shorter = h->empty() ? 0 : ids.at(History(h->begin() + 1, h->end()));
  }
  // The start symbol is never predicted.
  const double vocabulary = std::max(1.0, static_cast<double>(symbol_count) - 1);
  std::map<std::pair<History, std::uint32_t>, double> probs;
  // An n-gram dropped for its low count is not in probs, so it gets its history's rest times the
  // shorter history's probability, just as an unseen one does.
  const auto interpolated = [&](auto& self, const History& h, std::uint32_t symbol) -> double {
    const auto seen = probs.find({h, symbol});
    if (seen != probs.end()) return seen->second;
    const auto s = shares.find(h);
    const double keep = s == shares.end() ? 1.0 : s->second.rest;
    if (h.empty()) return keep / vocabulary;
    return keep * self(self, History(h.begin() + 1, h.end()), symbol);
  };
  std::vector<BackoffNgram::Transition> transitions;
  for (const History* h : histories) {
    const Shares& s = shares.at(*h);
    for (const auto& [symbol, count] : counts_.at(*h)) {
      // This tests the raw weighted count, even under Kneser-Ney.
      if (h->size() >= 2 && count < min_long_count) continue;
      const double lower =
          h->empty() ? 1.0 / vocabulary
                     : interpolated(interpolated, History(h->begin() + 1, h->end()), symbol);
      const double p = s.own.at(symbol) + s.rest * lower;
      probs[{*h, symbol}] = p;
      // The longest history that what was seen so far can continue from.
      History reached = *h;
      reached.push_back(symbol);
      if (reached.size() > order_ - 1) reached.erase(reached.begin());
      // Ends at the latest with the empty history, which has an id whenever anything was counted.
      while (!ids.count(reached))
        reached.erase(reached.begin());
      transitions.push_back({ids.at(*h), symbol, static_cast<float>(std::log(p)), ids.at(reached)});
    }
  }
  // With order 1 no history holds the start symbol, so the model starts from the empty one.
  const auto start = ids.find(History{start_symbol});
  return BackoffNgram(symbol_count, start == ids.end() ? 0 : start->second, std::move(contexts),
                      std::move(transitions));
}

}  // namespace kavolt::casual
