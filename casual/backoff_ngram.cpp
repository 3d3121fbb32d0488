/*
 * Keeps the transitions in one array sorted by history and symbol, with an index of where each
 * history's run starts and a direct table for the empty history. The constructor checks the parts
 * and builds both, for a model read from a file as for one made in memory. Lookups then rely on
 * those checks and make none of their own.
 */
#include "casual/backoff_ngram.h"

#include <algorithm>
#include <string>

#include "casual/sorted_search.h"

namespace kavolt::casual {

static_assert(sizeof(BackoffNgram::Context) == 8 && sizeof(BackoffNgram::Transition) == 16,
              "the file's records have no padding");

namespace {

// What is wrong is named only when it is: a model has a million parts to check.
void Check(bool condition, const char* what) {
  if (!condition) throw ModelError(what);
}

bool Before(const BackoffNgram::Transition& a, const BackoffNgram::Transition& b) {
  return a.context != b.context ? a.context < b.context : a.symbol < b.symbol;
}

}  // namespace

BackoffNgram::BackoffNgram(std::uint32_t symbol_count, std::uint32_t start,
                           std::vector<Context> contexts, std::vector<Transition> transitions)
    : symbol_count_(symbol_count),
      start_(start),
      contexts_(std::move(contexts)),
      transitions_(std::move(transitions)) {
  Check(!contexts_.empty() && start_ < contexts_.size(), "the n-gram has no start history");
  // History 0 ends every fallback and is not checked. The others must point to a lower number,
  // which is what makes the loop in LogProb end.
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    if (contexts_[i].shorter >= i)
      throw ModelError("history " + std::to_string(i) + " falls back forward");
  for (const Transition& t : transitions_)
    Check(t.context < contexts_.size() && t.symbol < symbol_count_ && t.next < contexts_.size(),
          "an n-gram transition is out of range");
  // A file's come in order; a counter's need not.
  if (!std::is_sorted(transitions_.begin(), transitions_.end(), Before))
    std::sort(transitions_.begin(), transitions_.end(), Before);
  // Counts go in one slot late, so that summing them gives starts: with 2 and 3 transitions, {0,
  // 2, 3} becomes {0, 2, 5}, and history 1 lies from 2 up to 5.
  first_transition_.assign(contexts_.size() + 1, 0);
  alone_.assign(symbol_count_, Alone{kUnseenLogProb, 0});
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    const Transition& t = transitions_[i];
    if (i > 0 && !Before(transitions_[i - 1], t))
      throw ModelError("an n-gram transition is given twice");
    ++first_transition_[t.context + 1];
    if (t.context == 0) alone_[t.symbol] = {t.log_prob, t.next};
  }
  for (std::size_t i = 1; i < first_transition_.size(); ++i)
    first_transition_[i] += first_transition_[i - 1];
}

// The context is taken by value, so a caller may pass the same variable as next. The symbol must
// be below the symbol count, as it indexes alone_ directly.
float BackoffNgram::LogProb(std::uint32_t context, std::uint32_t symbol,
                            std::uint32_t& next) const {
  float backoff = 0;
  while (context != 0) {
    const Transition* first = transitions_.data() + first_transition_[context];
    const Transition* last = transitions_.data() + first_transition_[context + 1];
    const Transition* found = FirstNotBefore(first, last, symbol, &Transition::symbol);
    if (found != last && found->symbol == symbol) {
      next = found->next;
      return backoff + found->log_prob;
    }
    // If a history with backoff -0.5 lacks the symbol and the next shorter one gives it -1.2, the
    // result is -1.7.
    backoff += contexts_[context].log_backoff;
    context = contexts_[context].shorter;
  }
  next = alone_[symbol].next;
  return backoff + alone_[symbol].log_prob;
}

void BackoffNgram::Write(BinaryWriter& out) const {
  out.U32(start_);
  out.Records(contexts_);
  out.Records(transitions_);
}

// The symbol count is not among what Write puts out, so the caller must supply it.
BackoffNgram BackoffNgram::Read(BinaryReader& in, std::uint32_t symbol_count) {
  const std::uint32_t start = in.U32();
  std::vector<Context> contexts = in.Records<Context>("histories");
  std::vector<Transition> transitions = in.Records<Transition>("transitions");
  return BackoffNgram(symbol_count, start, std::move(contexts), std::move(transitions));
}

}  // namespace kavolt::casual
