// The smoothed n-grams the spelling is learned in: every history's probabilities sum to one,
// and Kneser-Ney does not take what one long sequence repeats for what is common.
#include "casual/ngram_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kavolt::casual {
namespace {

using Smoothing = NgramCounter::Smoothing;

// Symbols: 0 the start, 1 the end, 2 to 6 letters.
constexpr std::uint32_t kSymbols = 7;

NgramCounter Counted(Smoothing smoothing) {
  NgramCounter counter(3, smoothing);
  // One sequence repeated many times makes 5 follow 4 often; 6 follows many different letters.
  for (int i = 0; i < 20; ++i)
    counter.Add({0, 4, 5, 1}, 1);
  counter.Add({0, 2, 6, 1}, 1);
  counter.Add({0, 3, 6, 1}, 2);
  counter.Add({0, 4, 6, 3, 1}, 0.25);
  counter.Add({0, 5, 6, 2, 6, 1}, 1);
  return counter;
}

// The probability of symbol after the history context, following the backoffs where it was
// not seen.
double Prob(const BackoffNgram& model, std::uint32_t context, std::uint32_t symbol) {
  std::uint32_t next = 0;
  return std::exp(static_cast<double>(model.LogProb(context, symbol, next)));
}

TEST(NgramCounter, EveryHistorysProbabilitiesSumToOne) {
  for (const Smoothing smoothing : {Smoothing::kWittenBell, Smoothing::kKneserNey}) {
    const BackoffNgram model = Counted(smoothing).Build(kSymbols, 0);
    ASSERT_GT(model.ContextCount(), 5U);
    for (std::uint32_t context = 0; context < model.ContextCount(); ++context) {
      double sum = 0;
      for (std::uint32_t symbol = 1; symbol < kSymbols; ++symbol)
        sum += Prob(model, context, symbol);
      EXPECT_NEAR(sum, 1.0, 1e-4) << "history " << context << ", smoothing "
                                  << static_cast<int>(smoothing);
    }
  }
}

TEST(NgramCounter, KneserNeyWeighsASymbolByTheHistoriesItFollows) {
  // Where every history falls back to, the empty one: 5 (twenty times after 4 alone, once at
  // a start) against 6 (after four different letters): Witten-Bell goes by the count,
  // Kneser-Ney by the letters before.
  for (const auto& [smoothing, five_likelier] :
       {std::pair{Smoothing::kWittenBell, true}, std::pair{Smoothing::kKneserNey, false}}) {
    const BackoffNgram model = Counted(smoothing).Build(kSymbols, 0);
    constexpr std::uint32_t kEmpty = 0;
    ASSERT_EQ(model.History(model.Start()).shorter, kEmpty);
    EXPECT_EQ(Prob(model, kEmpty, 5) > Prob(model, kEmpty, 6), five_likelier)
        << static_cast<int>(smoothing);
  }
}

// A file's transitions are read a part at a time: a model of more than one part reads back as
// it was written, and one whose transitions are out of order or given twice is refused.
TEST(BackoffNgram, ReadsBackWhatItWroteAndRefusesTransitionsOutOfOrder) {
  constexpr std::uint32_t kHistories = 300;
  constexpr std::uint32_t kLetters = 40;  // 12,000 transitions: several parts
  std::vector<BackoffNgram::Context> contexts(kHistories, {-0.5F, 0});
  std::vector<BackoffNgram::Transition> transitions;
  for (std::uint32_t context = 0; context < kHistories; ++context)
    for (std::uint32_t symbol = 0; symbol < kLetters; ++symbol)
      transitions.push_back({context, symbol, -0.01F * static_cast<float>(context + symbol),
                             (context * kLetters + symbol) % kHistories});
  const auto bytes = [&](const std::vector<BackoffNgram::Transition>& written) {
    BinaryWriter out;
    out.U32(0);
    out.Records(contexts);
    out.Records(written);
    return out.Take();
  };
  const auto read = [](const std::string& file) {
    std::istringstream in(file);
    BinaryReader reader(in, file.size());
    return BackoffNgram::Read(reader, kLetters);
  };
  const BackoffNgram model = read(bytes(transitions));
  EXPECT_EQ(model.Transitions().size(), transitions.size());
  BinaryWriter again;
  model.Write(again);
  EXPECT_EQ(again.Take(), bytes(transitions));
  std::uint32_t next = 0;
  EXPECT_FLOAT_EQ(model.LogProb(299, 39, next), -0.01F * 338);
  EXPECT_EQ(next, (299 * kLetters + 39) % kHistories);

  for (const auto& [at, twice] :
       {std::pair{std::size_t{10}, false}, std::pair{std::size_t{9000}, false},
        std::pair{std::size_t{5000}, true}}) {
    std::vector<BackoffNgram::Transition> damaged = transitions;
    if (twice)
      damaged[at] = damaged[at - 1];
    else
      std::swap(damaged[at], damaged[at + 1]);
    try {
      read(bytes(damaged));
      ADD_FAILURE() << "transition " << at << " read";
    } catch (const ModelError& error) {
      EXPECT_STREQ(error.what(), twice ? "an n-gram transition is given twice"
                                       : "the n-gram's transitions are out of order");
    }
  }
}

}  // namespace
}  // namespace kavolt::casual
