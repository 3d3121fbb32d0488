// An n-gram model in backoff form, walked as an automaton: each history is a state, and a
// symbol leads from it to the longest history that continues.
#pragma once

#include <cstdint>
#include <vector>

#include "casual/binary_io.h"

namespace kavolt::casual {

class BackoffNgram {
 public:
  // A history: what to fall back to when a symbol was never seen after it.
  struct Context {
    float log_backoff = 0;
    std::uint32_t shorter = 0;  // the history without its oldest symbol; 0 is the empty one
  };
  // A symbol seen after a history: its log probability and the history it leads to, as the
  // file keeps it.
  struct Transition {
    std::uint32_t context = 0;
    std::uint32_t symbol = 0;
    float log_prob = 0;
    std::uint32_t next = 0;
  };

  BackoffNgram() = default;
  // Throws ModelError when the parts do not fit together (a history falling back to a longer
  // one, a transition given twice, anything out of range).
  BackoffNgram(std::uint32_t symbol_count, std::uint32_t start, std::vector<Context> contexts,
               std::vector<Transition> transitions);

  // The history a sequence starts from.
  std::uint32_t Start() const { return start_; }
  // The log probability of symbol after the history context, and the history it leads to.
  float LogProb(std::uint32_t context, std::uint32_t symbol, std::uint32_t& next) const;
  std::size_t TransitionCount() const { return arcs_.size(); }
  // Every transition, by history and symbol (made afresh: the model keeps them leaner).
  std::vector<Transition> Transitions() const;
  // Calls visit with each transition, by history and symbol, as Transitions lists them.
  template <class Visit>
  void ForEachTransition(Visit visit) const {
    for (std::uint32_t context = 0; context + 1 < first_transition_.size(); ++context)
      for (std::uint32_t i = first_transition_[context]; i < first_transition_[context + 1]; ++i)
        visit(Transition{context, arcs_[i].symbol, arcs_[i].log_prob, arcs_[i].next});
  }
  std::size_t ContextCount() const { return contexts_.size(); }
  const Context& History(std::uint32_t context) const { return contexts_[context]; }
  // What a symbol never seen, not even alone, is given.
  static constexpr float kUnseenLogProb = -30.0F;

  void Write(BinaryWriter& out) const;
  static BackoffNgram Read(BinaryReader& in, std::uint32_t symbol_count);

 private:
  // The histories checked, and the tables the transitions go into made ready.
  void SetHistories(std::vector<Context> contexts, std::size_t transition_count);
  // Adds the transition after before, the one added last (none for the first), which it
  // must follow in order.
  void Append(const Transition& t, const Transition* before);
  void FinishTransitions();

  std::uint32_t symbol_count_ = 0;
  std::uint32_t start_ = 0;
  std::vector<Context> contexts_;
  // A transition without its history, which first_transition_ says: a model holds millions.
  struct Arc {
    std::uint32_t symbol;
    float log_prob;
    std::uint32_t next;
  };
  // By history and symbol, as the file keeps them: a history's symbols lie together, and a
  // lookup searches only those.
  std::vector<Arc> arcs_;
  std::vector<std::uint32_t> first_transition_;  // per history, and one past the last
  // The empty history's, by symbol: where most lookups end.
  struct Alone {
    float log_prob;
    std::uint32_t next;
  };
  std::vector<Alone> alone_;
};

}  // namespace kavolt::casual
