#include "casual/word_context.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "casual/model_error.h"

namespace kavolt::casual {
namespace {

// FNV-1a, then a finishing mix: the same words make the same keys on every machine.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}
std::uint64_t WordKey(std::string_view word) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (const char c : word) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001B3ULL;
  }
  return Mix(h);
}
// The key of a sequence: its history's key and the next word's.
std::uint64_t Then(std::uint64_t history, std::uint64_t word) {
  return Mix(history * 0x9E3779B97F4A7C15ULL + word);
}
// A sentence's end, as a word after it: so that a history's count is its followers' sum.
constexpr std::string_view kSentenceEnd = "\n";

}  // namespace

bool WordContext::IsNumber(std::string_view word) {
  bool digit_last = false;
  for (std::size_t i = 0; i < word.size();) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= '0' && c <= '9') {
      digit_last = true;
      ++i;
    } else if ((c == ',' || c == '.') && digit_last) {
      digit_last = false;
      ++i;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < word.size()) {
      const char32_t code_point = ((c & 0x0Fu) << 12) |
                                  ((static_cast<unsigned char>(word[i + 1]) & 0x3Fu) << 6) |
                                  (static_cast<unsigned char>(word[i + 2]) & 0x3Fu);
      // Each script's digits are its block's 0x66 to 0x6F (U+0966 to U+0D6F).
      const char32_t in_block = code_point & 0x7F;
      if (code_point < 0x0900 || code_point > 0x0D7F || in_block < 0x66 || in_block > 0x6F)
        return false;
      digit_last = true;
      i += 3;
    } else {
      return false;
    }
  }
  return digit_last;
}

WordContext WordContext::Count(const std::vector<std::vector<std::string>>& sentences) {
  struct Tally {
    std::uint32_t count = 0;
    std::unordered_set<std::uint64_t> followers;
    int words = 1;  // 1, 2 or 3
  };
  std::unordered_map<std::uint64_t, Tally> tallies;
  WordContext context;
  for (const std::vector<std::string>& sentence : sentences) {
    std::vector<std::uint64_t> words{WordKey(kSentenceStart)};
    for (const std::string& word : sentence)
      words.push_back(WordKey(IsNumber(word) ? kNumber : word));
    words.push_back(WordKey(kSentenceEnd));
    // The sentence's start is only ever a history, never counted as a word.
    for (std::size_t i = 1; i < words.size(); ++i) {
      ++context.words_;
      const std::uint64_t one = words[i];
      const std::uint64_t two = Then(words[i - 1], words[i]);
      ++tallies[one].count;
      tallies[one].words = 1;
      ++tallies[two].count;
      tallies[two].words = 2;
      tallies[words[i - 1]].followers.insert(words[i]);
      if (i >= 2) {
        const std::uint64_t pair = Then(words[i - 2], words[i - 1]);
        const std::uint64_t three = Then(pair, words[i]);
        ++tallies[three].count;
        tallies[three].words = 3;
        tallies[pair].followers.insert(words[i]);
      }
    }
    // The start as a history: how many sentences, and how many words began one.
    ++tallies[words[0]].count;
  }
  for (const auto& [key, tally] : tallies) {
    if (tally.words == 1 && !tally.followers.empty()) ++context.vocabulary_;
    if (tally.words == 3 && tally.count < 2) continue;
    context.records_.push_back(
        {key, tally.count, static_cast<std::uint32_t>(tally.followers.size())});
  }
  std::sort(context.records_.begin(), context.records_.end(),
            [](const Record& a, const Record& b) { return a.key < b.key; });
  context.BuildIndex();
  return context;
}

void WordContext::BuildIndex() {
  first_of_top_bits_.assign((std::size_t{1} << kIndexBits) + 1, 0);
  for (const Record& record : records_)
    ++first_of_top_bits_[(record.key >> (64 - kIndexBits)) + 1];
  for (std::size_t i = 1; i < first_of_top_bits_.size(); ++i)
    first_of_top_bits_[i] += first_of_top_bits_[i - 1];
}

const WordContext::Record* WordContext::Find(std::uint64_t key) const {
  if (records_.empty()) return nullptr;
  const std::size_t top = key >> (64 - kIndexBits);
  const auto first = records_.begin() + first_of_top_bits_[top];
  const auto last = records_.begin() + first_of_top_bits_[top + 1];
  const auto found = std::lower_bound(first, last, key,
                                      [](const Record& r, std::uint64_t k) { return r.key < k; });
  return found != last && found->key == key ? &*found : nullptr;
}

WordContext::History WordContext::Before(std::span<const std::string> before) const {
  History history;
  // After the nearest word, then after the two nearest.
  const std::size_t n = before.size();
  if (n == 0) return history;
  history.key[0] = WordKey(before[n - 1]);
  history.seen[0] = Find(history.key[0]);
  if (n >= 2 && history.seen[0]) {
    history.key[1] = Then(WordKey(before[n - 2]), history.key[0]);
    history.seen[1] = Find(history.key[1]);
  }
  // A word never seen after the nearest word was never seen after the two either (a triple is
  // kept only if seen twice, and its pair was then seen as often), so each level gives it only
  // its share of what the level below gives: the same for every such word.
  double share = 1;
  for (int words = 0; words < 2; ++words) {
    const Record* seen = history.seen[words];
    if (!seen || seen->followers == 0) break;
    share = seen->followers * share / (static_cast<double>(seen->count) + seen->followers);
  }
  history.unseen_gain = static_cast<float>(std::log(share));
  return history;
}

float WordContext::Gain(std::span<const std::string> before, std::string_view word) const {
  return Gain(Before(before), word);
}

float WordContext::Gain(const History& before, std::string_view word) const {
  if (!before.seen[0] || before.seen[0]->followers == 0) return 0;
  const std::uint64_t key = WordKey(word);
  const Record* after_nearest = Find(Then(before.key[0], key));
  // Most words a search finds never followed the word before: their gain needs no more
  // lookups.
  if (!after_nearest) return before.unseen_gain;
  const Record* alone = Find(key);
  // Every word gets a little of the mass, however rare: the text holds few of a language's.
  const double anywhere = ((alone ? alone->count : 0) + 1.0) /
                          (static_cast<double>(words_) + static_cast<double>(vocabulary_) + 1.0);
  double likelihood = anywhere;
  // Each history gives what the shorter one gives in proportion to how many different words
  // followed it.
  for (int words = 0; words < 2; ++words) {
    const Record* seen = before.seen[words];
    if (!seen || seen->followers == 0) break;
    const Record* next = words == 0 ? after_nearest : Find(Then(before.key[words], key));
    const double count = next ? next->count : 0;
    likelihood = (count + seen->followers * likelihood) / (seen->count + seen->followers);
  }
  return static_cast<float>(std::log(likelihood / anywhere));
}

void WordContext::Write(BinaryWriter& out) const {
  out.U32(static_cast<std::uint32_t>(words_ >> 32));
  out.U32(static_cast<std::uint32_t>(words_));
  out.U32(vocabulary_);
  out.Records(records_);
}

WordContext WordContext::Read(BinaryReader& in) {
  WordContext context;
  const std::uint64_t high = in.U32();
  context.words_ = (high << 32) | in.U32();
  context.vocabulary_ = in.U32();
  context.records_ = in.Records<Record>("word context");
  for (std::size_t i = 1; i < context.records_.size(); ++i) {
    if (context.records_[i - 1].key >= context.records_[i].key)
      throw ModelError("the word context's records are out of order");
  }
  for (const Record& record : context.records_) {
    if (record.count > context.words_ + 1 || record.followers > record.count)
      throw ModelError("a word context record counts more than the text held");
  }
  context.BuildIndex();
  return context;
}

}  // namespace kavolt::casual
