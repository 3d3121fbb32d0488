// A language's casual-typing model: how people spell each native unit with Latin letters (a
// joint n-gram over (unit, Latin chunk) pairs), which unit sequences make likely words (an
// n-gram over units), and the words of the language with their frequencies. Romanized word
// in, native words out, best first.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "casual/backoff_ngram.h"
#include "casual/chunk_index.h"
#include "casual/letter_names.h"
#include "casual/lexicon_trie.h"
#include "casual/model_error.h"
#include "casual/word_context.h"

namespace kavolt::casual {

class UserDictionary;
class Model;
class BeamSearch;

// What the search of a word keeps, so that the search of the same word with more letters (or
// fewer) goes on from what the letters they share gave, instead of starting again: one per word
// being typed. The candidates are the same as a search afresh finds.
class SearchState {
 public:
  SearchState();
  ~SearchState();
  SearchState(SearchState&&) noexcept;
  SearchState& operator=(SearchState&&) noexcept;
  // The hypotheses it holds for the search to go on from: what it costs in memory.
  std::size_t HeldHypotheses() const;

 private:
  friend class Model;
  friend class BeamSearch;
  struct Data;
  std::unique_ptr<Data> data_;
};

class Model {
 public:
  using Token = SpellingToken;
  using Word = LexiconWord;
  // How a candidate is weighed: its spelling score (the joint n-gram), less NativeWeight times
  // its unit n-gram score (so that the lexicon, not the training words, says how likely the
  // word is), plus LexiconWeight times its log frequency when the lexicon holds it, or else
  // OpenNativeWeight times its unit n-gram score plus OpenPenalty; and SilentWeight for each
  // unit its letters spell none of (in running text people leave a sign out more often, or
  // less, than the words they romanized one by one say), DroppedNasalWeight more when that
  // unit is a nasal sign at the word's end, which sentences leave out most ("hai" for हैं).
  struct Ranking {
    float native_weight = 0;
    float lexicon_weight = 0.8F;
    float open_native_weight = 0;
    float open_penalty = -19.0F;
    float silent_weight = 0;
    float dropped_nasal_weight = 0;
  };
  // The ranking of a word typed alone, the search's beams, the context's weight, and the
  // ranking of a word in text.
  struct Weights : Ranking {
    std::uint32_t lexicon_beam = 48;
    std::uint32_t open_beam = 24;
    float beam_width = 12;  // how far behind the best a hypothesis may fall
    // How much the words typed just before weigh: times the log of how much likelier they
    // make the candidate (WordContext::Gain).
    float context_weight = 0;
    // A word typed after others (the words before it known, a sentence's start among them) is
    // ranked with these instead: in running text the common words come back again and again
    // and the words before say much of what the frequency alone says, so text is ranked best
    // by weights tuned on sentences, a word alone by weights tuned on words.
    Ranking text;
  };
  // A candidate with the scores that the weights combine.
  struct Scored {
    std::string text;
    float spelling = 0;
    float native = 0;
    float lexicon = 0;
    bool known = false;  // the lexicon holds it
    // How many of its units its best spelling spells with no letter.
    std::uint32_t silent = 0;
    // Whether its best spelling spells its last unit, a nasal sign, with no letter.
    bool dropped_nasal = false;
  };

  Model() = default;
  // Builds the lexicon's trie over the parts; throws ModelError when they do not fit.
  Model(std::vector<std::string> units, std::vector<Token> tokens, BackoffNgram spelling,
        BackoffNgram native, std::vector<Word> words, Weights weights);

  // Reads a model file's bytes; throws ModelError saying what is wrong.
  static Model FromBytes(std::string_view bytes);
  // Reads a model file from its start to its end, its parts straight into place (a model is
  // megabytes, and a copy of the file would cost as much again); throws as FromBytes does.
  static Model Read(std::istream& in);
  std::string ToBytes() const;

  // Up to count native words (UTF-8) that the romanized word may stand for, best first. The
  // word's letters are taken without regard to case; a word with anything but ASCII letters,
  // or longer than kMaxWordLetters, has none. The user's choice for the word comes first,
  // then, for a word of capitals (LetterNames::Read), its letters' names.
  // With a search state, the search goes on from the word it searched last. The words typed
  // just before it in the same text (oldest first; WordContext::kSentenceStart for a
  // sentence's start) rank the words that follow them likelier.
  std::vector<std::string> Candidates(std::string_view roman, std::size_t count,
                                      const UserDictionary* user = nullptr,
                                      SearchState* search = nullptr,
                                      std::span<const std::string> before = {}) const;
  // Every candidate the search finds, with its scores, in no particular order.
  std::vector<Scored> Score(std::string_view roman, SearchState* search = nullptr) const;
  // A candidate's score typed alone, or after other words (the text ranking).
  float Combine(const Scored& candidate, bool in_text = false) const;
  // Which words follow which, learned from the language's text.
  const WordContext& Context() const { return context_; }
  void SetContext(WordContext context) { context_ = std::move(context); }
  // How the language writes the letters' names; none: capitals are letters like others.
  void SetLetterNames(const LetterNames* names) { letter_names_ = names; }
  // The word read as its letters' names, as Candidates offers it; empty when it is not.
  std::string ReadAsLetters(std::string_view roman) const {
    return letter_names_ != nullptr ? letter_names_->Read(roman) : std::string();
  }

  std::size_t WordCount() const { return lexicon_.WordCount(); }
  const Weights& weights() const { return weights_; }
  void SetWeights(const Weights& weights);

  // The native n-gram's symbol for a unit, and its start and end.
  static constexpr std::uint32_t kNativeStart = 0;
  static constexpr std::uint32_t kNativeEnd = 1;
  static std::uint32_t NativeSymbol(std::uint32_t unit) { return unit + 1; }

 private:
  friend class BeamSearch;
  // The spelling n-gram's tokens for a word's start and end.
  static constexpr std::uint32_t kStartToken = 0;
  static constexpr std::uint32_t kEndToken = 1;
  // Reads a model file's parts (casual/model_file.cpp).
  static Model Parse(BinaryReader& r);
  void Validate() const;
  void BuildLookups();
  void RenewIdentity();
  // What a token's unit is at its edges, for the search: what may follow what.
  static constexpr std::uint8_t kEndsInVirama = 1;
  static constexpr std::uint8_t kBeginsNoWord = 2;
  static constexpr std::uint8_t kNeedsAConsonant = 4;
  static constexpr std::uint8_t kEndsInSign = 8;
  // A nasal sign that its chunk spells with no letter ("hai" for हैं, at the word's end).
  static constexpr std::uint8_t kSilentNasalSign = 16;

  std::vector<std::string> units_;
  std::vector<Token> tokens_;
  BackoffNgram spelling_;
  BackoffNgram native_;
  Weights weights_;
  LexiconTrie lexicon_;
  WordContext context_;
  const LetterNames* letter_names_ = nullptr;
  std::uint64_t identity_ = 0;             // which model this is, for a search state
  ChunkIndex chunks_;                      // of the tokens and the spelling n-gram
  std::vector<std::uint8_t> token_edges_;  // by token
  // By unit: the units written as it is with a joiner after it, which the same letters spell
  // (0 for none).
  std::vector<std::array<std::uint16_t, 2>> joined_units_;
  // By unit: the unit the unit n-gram knows it as (with a joiner, the unit without it).
  std::vector<std::uint16_t> native_units_;
};

}  // namespace kavolt::casual
