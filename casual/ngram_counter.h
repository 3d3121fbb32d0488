// Counts symbol sequences and makes a smoothed n-gram of them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "casual/backoff_ngram.h"

namespace kavolt::casual {

class NgramCounter {
 public:
  enum class Smoothing {
    kWittenBell,  // a history trusts its counts by how many tokens it saw per kind
    // Modified Kneser-Ney: each count is discounted, and a shorter history predicts a symbol by
    // how many different symbols it followed, so what one long sequence repeats is not learned
    // as common.
    kKneserNey,
  };
  explicit NgramCounter(int order, Smoothing smoothing = Smoothing::kWittenBell)
      : order_(static_cast<std::size_t>(order < 1 ? 1 : order)), smoothing_(smoothing) {}

  // Counts a sequence that begins with the start symbol and ends with the end symbol.
  void Add(const std::vector<std::uint32_t>& symbols, double weight);
  // The model over symbols 0 .. symbol_count-1, starting from the history of start_symbol
  // alone (which the counted sequences must all begin with). An n-gram of three symbols or
  // more counted less than min_long_count is left to its shorter history, which keeps the
  // model small. Deterministic.
  BackoffNgram Build(std::uint32_t symbol_count, std::uint32_t start_symbol,
                     double min_long_count = 0) const;

 private:
  using History = std::vector<std::uint32_t>;
  // Per history, each symbol's own share of its probability, and what is left for the shorter
  // history.
  struct Shares {
    std::map<std::uint32_t, double> own;
    double rest = 1;
  };
  std::map<History, Shares> WittenBell() const;
  std::map<History, Shares> KneserNey(std::uint32_t start_symbol) const;

  std::size_t order_;
  Smoothing smoothing_;
  std::map<History, std::map<std::uint32_t, double>> counts_;
};

}  // namespace kavolt::casual
