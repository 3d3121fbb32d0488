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
    : symbol_count_(symbol_count), start_(start), contexts_(std::move(contexts)) {
  Check(!contexts_.empty() && start_ < contexts_.size(), "the n-gram has no start history");
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    if (contexts_[i].shorter >= i)
      throw ModelError("history " + std::to_string(i) + " falls back forward");
  for (const Transition& t : transitions)
    Check(t.context < contexts_.size() && t.symbol < symbol_count_ && t.next < contexts_.size(),
          "an n-gram transition is out of range");
  // A file's come in order; a counter's need not.
  if (!std::is_sorted(transitions.begin(), transitions.end(), Before))
    std::sort(transitions.begin(), transitions.end(), Before);
  first_transition_.assign(contexts_.size() + 1, 0);
  alone_.assign(symbol_count_, Alone{kUnseenLogProb, 0});
  arcs_.reserve(transitions.size());
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const Transition& t = transitions[i];
    if (i > 0 && !Before(transitions[i - 1], t))
      throw ModelError("an n-gram transition is given twice");
    ++first_transition_[t.context + 1];
    if (t.context == 0) alone_[t.symbol] = {t.log_prob, t.next};
    arcs_.push_back({t.symbol, t.log_prob, t.next});
  }
  for (std::size_t i = 1; i < first_transition_.size(); ++i)
    first_transition_[i] += first_transition_[i - 1];
}

std::vector<BackoffNgram::Transition> BackoffNgram::Transitions() const {
  std::vector<Transition> transitions;
  transitions.reserve(arcs_.size());
  for (std::uint32_t context = 0; context < contexts_.size(); ++context)
    for (std::uint32_t i = first_transition_[context]; i < first_transition_[context + 1]; ++i)
      transitions.push_back({context, arcs_[i].symbol, arcs_[i].log_prob, arcs_[i].next});
  return transitions;
}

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
  out.U32(start_);
  out.Records(contexts_);
  out.Records(Transitions());
}

BackoffNgram BackoffNgram::Read(BinaryReader& in, std::uint32_t symbol_count) {
  const std::uint32_t start = in.U32();
  std::vector<Context> contexts = in.Records<Context>("histories");
  std::vector<Transition> transitions = in.Records<Transition>("transitions");
  return BackoffNgram(symbol_count, start, std::move(contexts), std::move(transitions));
}

}  // namespace kavolt::casual
