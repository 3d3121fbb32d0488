#include "casual/backoff_ngram.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kavolt::casual {

static_assert(sizeof(BackoffNgram::Context) == 8 && sizeof(BackoffNgram::Transition) == 16,
              "the file's records have no padding");

namespace {

constexpr std::uint64_t kEmptySlot = std::numeric_limits<std::uint64_t>::max();
// A symbol never seen at all, not even alone.
constexpr float kUnseenLogProb = -30.0F;

std::uint64_t Key(std::uint32_t context, std::uint32_t symbol) {
  return (static_cast<std::uint64_t>(context) << 32) | symbol;
}

// Fibonacci hashing: the product's top bits depend on every bit of the key.
std::size_t SlotOf(std::uint64_t key, int shift) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift);
}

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
  std::size_t slots = 16;
  shift_ = 60;
  while (slots < transitions.size() * 2) {
    slots *= 2;
    --shift_;
  }
  slots_.assign(slots, Slot{kEmptySlot, 0, 0});
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const std::uint64_t key = Key(transitions[i].context, transitions[i].symbol);
    std::size_t slot = SlotOf(key, shift_);
    while (slots_[slot].key != kEmptySlot && slots_[slot].key != key)
      slot = (slot + 1) & (slots - 1);
    slots_[slot] = {key, transitions[i].log_prob, transitions[i].next};
  }
}

float BackoffNgram::LogProb(std::uint32_t context, std::uint32_t symbol,
                            std::uint32_t& next) const {
  float backoff = 0;
  const std::size_t mask = slots_.size() - 1;
  for (;;) {
    const std::uint64_t key = Key(context, symbol);
    for (std::size_t slot = SlotOf(key, shift_); slots_[slot].key != kEmptySlot;
         slot = (slot + 1) & mask) {
      if (slots_[slot].key == key) {
        next = slots_[slot].next;
        return backoff + slots_[slot].log_prob;
      }
    }
    if (context == 0) {
      next = 0;
      return backoff + kUnseenLogProb;
    }
    backoff += contexts_[context].log_backoff;
    context = contexts_[context].shorter;
  }
}

std::vector<float> BackoffNgram::MostLikely() const {
  std::vector<float> most(symbol_count_, kUnseenLogProb);
  for (const Slot& slot : slots_) {
    if (slot.key == kEmptySlot) continue;
    const auto symbol = static_cast<std::uint32_t>(slot.key & 0xFFFFFFFF);
    most[symbol] = std::max(most[symbol], slot.log_prob);
  }
  // A backed-off probability is a seen one times backoff weights below 1: never more.
  return most;
}

std::vector<BackoffNgram::Transition> BackoffNgram::Transitions() const {
  std::vector<Transition> transitions;
  transitions.reserve(transition_count_);
  for (const Slot& slot : slots_) {
    if (slot.key == kEmptySlot) continue;
    transitions.push_back({static_cast<std::uint32_t>(slot.key >> 32),
                           static_cast<std::uint32_t>(slot.key & 0xFFFFFFFF), slot.log_prob,
                           slot.next});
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
