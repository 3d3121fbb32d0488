// Which words follow which in a language's text: a word trigram with Witten-Bell smoothing,
// asked how much likelier a word is after the words typed just before it than anywhere.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "casual/binary_io.h"

namespace kavolt::casual {

class WordContext {
 public:
  // A sentence's start, as a word before: the words at a sentence's start are words too.
  static constexpr std::string_view kSentenceStart{};
  // Every number, as a word: the words after numbers ("1950 में", "2008 ൽ") follow any number.
  static constexpr std::string_view kNumber = "0";
  // Whether a word of the text is a number: digits, 0 to 9 or a script's own, with commas and
  // full stops between ("1,509,830", "१९५०").
  static bool IsNumber(std::string_view word);

  // Each record a word, a pair or a triple, by the hash of its words: how often it was seen,
  // and how many different words followed it.
  struct Record {
    std::uint64_t key = 0;
    std::uint32_t count = 0;
    std::uint32_t followers = 0;
  };
  static_assert(sizeof(Record) == 16, "the file's records have no padding");

  WordContext() = default;
  // Counts the sentences' words (each sentence its words, in order; a number as kNumber);
  // trigrams seen once are left out, their histories still counted as they were.
  static WordContext Count(const std::vector<std::vector<std::string>>& sentences);

  // The natural log of how much likelier word is after before (oldest first, the nearest last;
  // kSentenceStart for a sentence's start) than in the text at large; 0 without a word before
  // or with words before the text never had.
  float Gain(std::span<const std::string> before, std::string_view word) const;
  // The words before, looked up once for the gains of many words after them.
  struct History {
    std::uint64_t key[2] = {};
    const Record* seen[2] = {};  // after the nearest word, after the two nearest
    float unseen_gain = 0;       // of a word never seen after them
  };
  History Before(std::span<const std::string> before) const;
  float Gain(const History& before, std::string_view word) const;
  bool empty() const { return records_.empty(); }
  std::size_t size() const { return records_.size(); }

  void Write(BinaryWriter& out) const;
  // Throws ModelError when the records are out of order or the totals do not fit them.
  static WordContext Read(BinaryReader& in);

 private:
  const Record* Find(std::uint64_t key) const;
  void BuildIndex();

  std::vector<Record> records_;  // by key
  // Where the records of each value of a key's top bits begin, and one past the last: the keys
  // are hashes, spread evenly, so a lookup searches a handful of records, not the table.
  static constexpr int kIndexBits = 16;
  std::vector<std::uint32_t> first_of_top_bits_;
  std::uint64_t words_ = 0;  // every word counted, sentence ends included
  std::uint32_t vocabulary_ = 0;
};

}  // namespace kavolt::casual
