#include "casual/backoff_ngram.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kavolt::casual {

static_assert(sizeof(BackoffNgram::Context) == 8 && sizeof(BackoffNgram::Transition) == 16,
              "the file's records have no padding");

namespace {

constexpr std::uint32_t kEmptySlot = std::numeric_limits<std::uint32_t>::max();
// What is wrong is named only when it is: a model has a million parts to check.
void Check(bool condition, const char* what) {
  if (!condition) throw ModelError(what);
}

}  // namespace

BackoffNgram::BackoffNgram(std::uint32_t symbol_count, std::uint32_t start,
                           std::vector<Context> contexts, std::vector<Transition> transitions)
    : symbol_count_(symbol_count),
      start_(start),
      contexts_(std::move(contexts)),
      transition_count_(transitions.size()) {
  Check(!contexts_.empty() && start_ < contexts_.size(), "the n-gram has no start history");
  for (std::size_t i = 1; i < contexts_.size(); ++i)
    if (contexts_[i].shorter >= i)
      throw ModelError("history " + std::to_string(i) + " falls back forward");
  for (const Transition& t : transitions)
    Check(t.context < contexts_.size() && t.symbol < symbol_count_ && t.next < contexts_.size(),
          "an n-gram transition is out of range");
  // A (history, symbol) pair is one 32-bit key, which keeps a slot at 12 bytes.
  Check(static_cast<std::uint64_t>(contexts_.size()) * symbol_count_ < kEmptySlot,
        "the n-gram has too many histories and symbols");
  // Half full: most lookups miss and back off, and a miss walks to the next empty slot. Any
  // slot count will do, so nothing is lost to rounding.
  slots_.assign(std::max<std::size_t>(16, 2 * transitions.size()), Slot{kEmptySlot, 0, 0});
  for (const Transition& t : transitions) {
    const std::uint32_t key = KeyOf(t.context, t.symbol);
    std::size_t slot = SlotOf(key);
    while (slots_[slot].key != kEmptySlot && slots_[slot].key != key)
      slot = slot + 1 == slots_.size() ? 0 : slot + 1;
    slots_[slot] = {key, t.log_prob, t.next};
  }
  // Most lookups back off to the empty history: its symbols are an array.
  alone_.assign(symbol_count_, Slot{0, kUnseenLogProb, 0});
  for (const Transition& t : transitions)
    if (t.context == 0) alone_[t.symbol] = {0, t.log_prob, t.next};
}

float BackoffNgram::LogProb(std::uint32_t context, std::uint32_t symbol,
                            std::uint32_t& next) const {
  float backoff = 0;
  for (;;) {
    if (context == 0) {
      const Slot& alone = alone_[symbol];
      next = alone.next;
      return backoff + alone.log_prob;
    }
    const std::uint32_t key = KeyOf(context, symbol);
    for (std::size_t slot = SlotOf(key); slots_[slot].key != kEmptySlot;
         slot = slot + 1 == slots_.size() ? 0 : slot + 1) {
      if (slots_[slot].key == key) {
        next = slots_[slot].next;
        return backoff + slots_[slot].log_prob;
      }
    }
    backoff += contexts_[context].log_backoff;
    context = contexts_[context].shorter;
  }
}

std::vector<BackoffNgram::Transition> BackoffNgram::Transitions() const {
  std::vector<Transition> transitions;
  transitions.reserve(transition_count_);
  for (const Slot& slot : slots_) {
    if (slot.key == kEmptySlot) continue;
    transitions.push_back(
        {slot.key / symbol_count_, slot.key % symbol_count_, slot.log_prob, slot.next});
  }
  // By history and symbol, whatever order they were added in: the same model, the same file.
  std::sort(transitions.begin(), transitions.end(), [](const Transition& a, const Transition& b) {
    return a.context != b.context ? a.context < b.context : a.symbol < b.symbol;
  });
  return transitions;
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
