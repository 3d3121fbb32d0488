/*
 * Packs n-gram transitions into one array sorted by history and symbol, and answers lookups by
 * backing off from a history to shorter ones. The constructor and Read both fill the tables in the
 * same order: SetHistories sizes them, Append takes the transitions one by one in sorted order,
 * and FinishTransitions turns per-history counts into offsets. Until that last step LogProb and
 * ForEachTransition would read wrong ranges.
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

// Strict order: of two transitions with the same history and symbol, neither comes before the
// other, which is how Append detects a duplicate.
bool Before(const BackoffNgram::Transition& a, const BackoffNgram::Transition& b) {
  return a.context != b.context ? a.context < b.context : a.symbol < b.symbol;
}

}  // namespace

BackoffNgram::BackoffNgram(std::uint32_t symbol_count, std::uint32_t start,
                           std::vector<Context> contexts, std::vector<Transition> transitions)
    : symbol_count_(symbol_count), start_(start) {
  SetHistories(std::move(contexts), transitions.size());
  // A file's come in order; a counter's need not.
  if (!std::is_sorted(transitions.begin(), transitions.end(), Before))
    std::sort(transitions.begin(), transitions.end(), Before);
  for (std::size_t i = 0; i < transitions.size(); ++i)
    Append(transitions[i], i > 0 ? &transitions[i - 1] : nullptr);
  FinishTransitions();
}

void BackoffNgram::SetHistories(std::vector<Context> contexts, std::size_t transition_count) {
  contexts_ = std::move(contexts);
  Check(!contexts_.empty() && start_ < contexts_.size(), "the n-gram has no start history");
  // Each history must fall back to a lower number, so the walk in LogProb surely reaches 0 and
  // ends. History 0's own shorter is never followed, so it goes unchecked.
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    if (contexts_[i].shorter >= i)
      throw ModelError("history " + std::to_string(i) + " falls back forward");
  first_transition_.assign(contexts_.size() + 1, 0);
  // A symbol with no transition from the empty history keeps this default and leads back to
  // history 0.
  alone_.assign(symbol_count_, Alone{kUnseenLogProb, 0});
  arcs_.clear();
  arcs_.reserve(transition_count);
}

void BackoffNgram::Append(const Transition& t, const Transition* before) {
  Check(t.context < contexts_.size() && t.symbol < symbol_count_ && t.next < contexts_.size(),
        "an n-gram transition is out of range");
  if (before != nullptr && !Before(*before, t))
    throw ModelError(before->context == t.context && before->symbol == t.symbol
                         ? "an n-gram transition is given twice"
                         : "the n-gram's transitions are out of order");
  // Counted one slot ahead, so that the running sum leaves each history's start in its own slot:
  // counts of 2, 0 and 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
  ++first_transition_[t.context + 1];
  if (t.context == 0) alone_[t.symbol] = {t.log_prob, t.next};
  arcs_.push_back({t.symbol, t.log_prob, t.next});
}

void BackoffNgram::FinishTransitions() {
  for (std::size_t i = 1; i < first_transition_.size(); ++i)
    first_transition_[i] += first_transition_[i - 1];
}

std::vector<BackoffNgram::Transition> BackoffNgram::Transitions() const {
  std::vector<Transition> transitions;
  transitions.reserve(arcs_.size());
  ForEachTransition([&](const Transition& t) { transitions.push_back(t); });
  return transitions;
}

// With a backoff of -0.5 to the empty history and -2 for the symbol there, the result is -2.5. The
// symbol must be below symbol_count_, as alone_ is indexed unchecked.
float BackoffNgram::LogProb(std::uint32_t context, std::uint32_t symbol,
                            std::uint32_t& next) const {
  float backoff = 0;
  while (context != 0) {
    const Arc* first = arcs_.data() + first_transition_[context];
    const Arc* last = arcs_.data() + first_transition_[context + 1];
    const Arc* found = FirstNotBefore(first, last, symbol, &Arc::symbol);
    if (found != last && found->symbol == symbol) {
      next = found->next;
      return backoff + found->log_prob;
    }
    backoff += contexts_[context].log_backoff;
    context = contexts_[context].shorter;
  }
  next = alone_[symbol].next;
  return backoff + alone_[symbol].log_prob;
}

void BackoffNgram::Write(BinaryWriter& out) const {
  // Read takes the parts in this same order; the symbol count is not written, so its caller must
  // supply it.
  out.U32(start_);
  out.Records(contexts_);
  out.Records(Transitions());
}

BackoffNgram BackoffNgram::Read(BinaryReader& in, std::uint32_t symbol_count) {
  BackoffNgram model;
  model.symbol_count_ = symbol_count;
  model.start_ = in.U32();
  std::vector<Context> contexts = in.Records<Context>("histories");
  const std::uint32_t count = in.Count(sizeof(Transition), "transitions");
  model.SetHistories(std::move(contexts), count);
  // Read a part at a time into their lean form: the file's form of them all would cost as
  // much memory again while the model loads, and as much time.
  std::vector<Transition> part(std::min<std::uint32_t>(count, 4096));
  // A copy, not a pointer into part: the next Fill overwrites the buffer, and the order check must
  // hold across that boundary too.
  Transition before{};
  for (std::uint32_t done = 0; done < count;) {
    // The last part may be short: 10,000 transitions come as 4096, 4096 and 1808.
    const std::size_t size = std::min<std::size_t>(part.size(), count - done);
    in.Fill(std::span<Transition>(part.data(), size));
    for (std::size_t i = 0; i < size; ++i) {
      model.Append(part[i], done + i > 0 ? &before : nullptr);
      before = part[i];
    }
    done += static_cast<std::uint32_t>(size);
  }
  model.FinishTransitions();
  return model;
}

}  // namespace kavolt::casual
