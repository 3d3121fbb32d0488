// The casual-typing model: trained on a few hundred real romanizations, it ranks native words
// for what people type, the lexicon deciding between spellings; its file round-trips and a
// damaged one is refused; no typed text breaks it; the user's choices come first.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include "casual/model.h"
#include "casual/native_units.h"
#include "casual/roman.h"
#include "casual/sorted_search.h"
#include "casual/training.h"
#include "casual/user_dictionary.h"
#include "tests/support/test_files.h"

namespace kavolt::casual {
namespace {

using kavolt::testing::TestData;

// Binary mode hands over the bytes as stored, with no newline translation on Windows, so the
// parser sees what is in the file.
std::string ReadFixture(const char* name) {
  std::ifstream in(TestData(std::string("casual/") + name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each call trains on the same spelling pairs and varies only the lexicon (native word and count),
// so two models that rank differently do so because of their lexicons. A problem in the pairs is
// reported without stopping the training.
Model TrainFixture(const std::vector<LexiconEntry>& lexicon) {
  std::vector<std::string> problems;
  const auto pairs = ReadSpellingPairs(ReadFixture("pairs.tsv"), problems);
  EXPECT_TRUE(problems.empty());
  return Train(pairs, lexicon, TrainingOptions{});
}

// Trained once, at the first call, then shared by the tests that ask for it. It stays const so
// that no test can affect another. भारत at 120 against भरत at 4 gives "bharat" two known spellings
// with a clear order.
const Model& Fixture() {
  static const Model model = TrainFixture({{"भारत", 120}, {"भरत", 4}, {"कमल", 30}});
  return model;
}

// No candidates becomes an empty string: front() on an empty vector would be undefined, while ""
// simply fails the comparison and shows the word.
std::string First(const Model& model, std::string_view roman) {
  const auto candidates = model.Candidates(roman, 1);
  return candidates.empty() ? std::string() : candidates.front();
}

TEST(NativeUnits, KeepTogetherWhatIsSpelledAsOneSound) {
  // The last case holds two bytes of a three-byte UTF-8 letter: the incomplete letter yields no
  // unit at all, rather than a broken one.
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"कमल", {"क", "म", "ल"}},
      {"क्या", {"क्", "य", "ा"}},        // virama with its consonant
      {"ज़मीन", {"ज़", "म", "ी", "न"}},  // nukta with its letter
      {"क्\u200Dष", {"क्\u200D", "ष"}},  // a joiner with what it joins
      {"", {}},
      {"\xE0\xA4", {}},  // cut in the middle of a letter
  };
  for (const auto& [word, units] : cases)
    EXPECT_EQ(NativeUnits(word), units) << word;
}

TEST(NativeUnits, AJoinerAfterAViramaIsWrittenNotSpelled) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ಆಫ್\u200C", "ಆಫ್"},        // after a word's last virama
      {"ಸಿಸ್ಟಮ್\u200Cನ", "ಸಿಸ್ಟಮ್ನ"},  // inside it, before a suffix
      {"क्\u200Dष", "क्ष"},        // the joiner too
      {"म\u200Cे", "म\u200Cे"},    // after a letter: kept
      {"\u200Cक", "\u200Cक"},    // alone: kept
      {"\xE0\xA4", "\xE0\xA4"},  // not UTF-8: as it was
  };
  for (const auto& [word, without] : cases)
    EXPECT_EQ(WithoutJoiners(word), without) << word;
}

// Of the native words expected here only भारत is in the lexicon given to Fixture(), so the others
// must come out right without its help. "KYA" checks that capitals rank as small letters do.
TEST(CasualModel, RanksTheWordsPeopleMeant) {
  // Inherent vowels, long vowels, aspirates, nasals, conjuncts, nukta letters.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"bharat", "भारत"}, {"kya", "क्या"},   {"delhi", "दिल्ली"},  {"ghar", "घर"},   {"pani", "पानी"},
      {"mandir", "मंदिर"}, {"dost", "दोस्त"}, {"kitaab", "किताब"}, {"sadak", "सड़क"}, {"KYA", "क्या"},
  };
  for (const auto& [roman, native] : cases)
    EXPECT_EQ(First(Fixture(), roman), native) << roman;
}

TEST(CasualModel, TheLexiconDecidesBetweenSpellings) {
  // Same typed word and same pairs, with the counts 900 and 1 swapped: only the lexicon can turn
  // the result round.
  EXPECT_EQ(First(TrainFixture({{"जमाल", 900}, {"जमल", 1}}), "jamal"), "जमाल");
  EXPECT_EQ(First(TrainFixture({{"जमाल", 1}, {"जमल", 900}}), "jamal"), "जमल");
}

// A word that the texts write with a joiner after a virama is reached by the letters that spell
// it without (no one types one), written as the texts write it most; and the two ways are one
// candidate, since they look the same. None of the pairs writes a joiner.
TEST(CasualModel, AWordIsWrittenWithTheJoinersItsTextsWrite) {
  const std::string joined = "दोस्\u200Cत";
  const struct {
    std::vector<LexiconEntry> lexicon;
    std::string first;
  } cases[] = {
      {{{joined, 40}, {"दोस्त", 3}}, joined},  // the texts write it with one
      {{{joined, 2}, {"दोस्त", 1}}, "दोस्त"},   // not clearly more often
      {{{joined, 0}}, "दोस्त"},                // a dictionary writes one, no text does
      {{{"दोस्\u200Dत", 50}}, "दोस्\u200Dत"},   // the joiner too
  };
  for (const auto& c : cases) {
    const Model trained = TrainFixture(c.lexicon);
    const Model read = Model::FromBytes(trained.ToBytes());
    for (const Model* model : {&trained, &read}) {
      const std::vector<std::string> candidates = model->Candidates("dost", 8);
      ASSERT_FALSE(candidates.empty());
      EXPECT_EQ(candidates.front(), c.first);
      for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
          EXPECT_NE(WithoutJoiners(candidates[i]), WithoutJoiners(candidates[j]))
              << candidates[j] << " and " << candidates[i];
    }
  }
}

TEST(CasualModel, AWordAfterOthersIsWeighedWithTheTextWeights) {
  Model model = TrainFixture({{"जमाल", 900}, {"जमल", 1}});
  Model::Weights weights = model.weights();
  weights.text.lexicon_weight = -weights.lexicon_weight;  // the rarer spelling, in text
  model.SetWeights(weights);
  const std::vector<std::string> before{"वह"};
  const std::vector<std::string> sentence_start{std::string(WordContext::kSentenceStart)};
  EXPECT_EQ(model.Candidates("jamal", 1).front(), "जमाल") << "alone";
  EXPECT_EQ(model.Candidates("jamal", 1, nullptr, nullptr, before).front(), "जमल");
  EXPECT_EQ(model.Candidates("jamal", 1, nullptr, nullptr, sentence_start).front(), "जमल");
  EXPECT_EQ(Model::FromBytes(model.ToBytes()).weights().text.lexicon_weight,
            -weights.lexicon_weight)
      << "kept in the file";
}

// In running text people leave out a nasal sign more often than single words show: a word
// after others weighs each unit its letters spell none of by the text's silent weight.
TEST(CasualModel, AUnitSpelledByNoLetterWeighsTheSilentWeightInText) {
  Model model = TrainFixture({{"मंदिर", 900}, {"मदिर", 900}});
  const std::vector<std::string> before{"वह"};
  EXPECT_EQ(model.Candidates("madir", 1, nullptr, nullptr, before).front(), "मदिर")
      << "the nasal left out costs what the spelling says";
  Model::Weights weights = model.weights();
  weights.text.silent_weight = 10;
  model.SetWeights(weights);
  EXPECT_EQ(model.Candidates("madir", 1).front(), "मदिर") << "alone";
  EXPECT_EQ(model.Candidates("madir", 1, nullptr, nullptr, before).front(), "मंदिर");
  EXPECT_EQ(Model::FromBytes(model.ToBytes()).weights().text.silent_weight, 10) << "in the file";
}

TEST(CasualModel, ANasalSignLeftOutAtAWordsEndWeighsAWeightOfItsOwnInText) {
  Model model = TrainFixture({{"है", 900}, {"हैं", 900}, {"मंदिर", 900}, {"मदिर", 900}});
  const std::vector<std::string> before{"वे"};
  EXPECT_EQ(model.Candidates("hai", 1, nullptr, nullptr, before).front(), "है");
  Model::Weights weights = model.weights();
  weights.text.dropped_nasal_weight = 10;
  model.SetWeights(weights);
  EXPECT_EQ(model.Candidates("hai", 1).front(), "है") << "alone";
  EXPECT_EQ(model.Candidates("hai", 1, nullptr, nullptr, before).front(), "हैं");
  EXPECT_EQ(model.Candidates("madir", 1, nullptr, nullptr, before).front(), "मदिर")
      << "a nasal sign left out within a word weighs only the silent weight";
  EXPECT_EQ(model.Candidates("hain", 1, nullptr, nullptr, before).front(), "हैं");
  EXPECT_EQ(Model::FromBytes(model.ToBytes()).weights().text.dropped_nasal_weight, 10)
      << "in the file";
}

TEST(CasualModel, SpellsWordsNoLexiconHolds) {
  const auto candidates = Fixture().Candidates("kamalnath", 5);
  ASSERT_FALSE(candidates.empty());
  // rfind with position 0 can match only at the start, so this asks whether the word begins with
  // कमल. The spelling of the rest is left open.
  EXPECT_EQ(candidates.front().rfind("कमल", 0), 0u) << candidates.front();
}

TEST(CasualModel, AFileReadsBackAsTheSameModel) {
  const std::string bytes = Fixture().ToBytes();
  // A second training from equal input must give identical bytes, so nothing that varies between
  // runs, such as the order of a hash table, may reach the file.
  EXPECT_EQ(TrainFixture({{"भारत", 120}, {"भरत", 4}, {"कमल", 30}}).ToBytes(), bytes)
      << "training is deterministic";
  const Model read = Model::FromBytes(bytes);
  EXPECT_EQ(read.ToBytes(), bytes);
  std::istringstream file(bytes);
  EXPECT_EQ(Model::Read(file).ToBytes(), bytes) << "read from a stream, in parts";
  for (const char* roman : {"bharat", "kya", "kamalnath", "zzz"})
    EXPECT_EQ(read.Candidates(roman, 5), Fixture().Candidates(roman, 5)) << roman;
}

TEST(CasualModel, ADamagedFileIsRefusedOrStillRanksSafely) {
  const std::string bytes = Fixture().ToBytes();
  EXPECT_THROW(Model::FromBytes(""), ModelError);
  EXPECT_THROW(Model::FromBytes("KAVOLT-CASUAL\n\x08\0\0\0"), ModelError);
  EXPECT_THROW(Model::FromBytes("not a model at all"), ModelError);
  EXPECT_THROW(Model::FromBytes(bytes + "x"), ModelError);
  for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 7)
    EXPECT_THROW(Model::FromBytes(bytes.substr(0, length)), ModelError) << length;
  // Any byte changed: refused, or a model whose ranking stays in bounds (the sanitizers watch).
  for (std::size_t at = 14; at < bytes.size(); at += 1 + at / 5) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    try {
      const Model model = Model::FromBytes(damaged);
      model.Candidates("bharat", 5);
      model.Candidates("kamalnath", 5);
    } catch (const ModelError&) {
    }
  }
}

// The training pairs spell a long i "ee" (संगीत "sangeet"); people type it "ii" too, which a
// model told so learns from the same pairs.
TEST(CasualModel, LearnsASpellingThePairsShowOtherwise) {
  std::vector<std::string> problems;
  const auto pairs = ReadSpellingPairs(ReadFixture("pairs.tsv"), problems);
  TrainingOptions options;
  options.also_spelled_from = "ee";
  options.also_spelled_to = "ii";
  options.also_spelled_share = 0.5;
  const Model told = Train(pairs, {{"भारत", 120}, {"भरत", 4}, {"कमल", 30}}, options);
  const std::pair<const char*, const char*> cases[] = {
      {"sangiit", "संगीत"}, {"kanwaljiit", "कंवलजीत"}, {"tiile", "टीले"}};
  for (const auto& [typed, meant] : cases) {
    EXPECT_EQ(First(told, typed), meant) << typed;
    EXPECT_NE(First(Fixture(), typed), meant) << typed << ", by the pairs alone";
  }
}

// Gurmukhi writes the ks that x sounds as two letters with no virama between (ਟੈਕਸ), which no
// one letter can spell: x is searched, and learned, as ks, so the words typed with it are found.
TEST(CasualModel, AnXIsTheKsItSounds) {
  const std::vector<SpellingPair> pairs{{"ਟੈਕਸ", "tax", 3},    {"ਟੈਕਸ", "taiks", 1},
                                        {"ਬਕਸਾ", "baksa", 2}, {"ਕਮਲ", "kamal", 3},
                                        {"ਸਾਲ", "saal", 2},   {"ਬਾਕਸ", "baaks", 1}};
  const Model model = Train(pairs, {{"ਟੈਕਸ", 20}, {"ਬਾਕਸ", 10}, {"ਕਮਲ", 5}}, TrainingOptions{});
  EXPECT_EQ(First(model, "tax"), "ਟੈਕਸ");
  EXPECT_EQ(First(model, "Baax"), "ਬਾਕਸ");
  const std::pair<const char*, const char*> same[] = {
      {"tax", "taks"}, {"baax", "baaks"}, {"xal", "ksal"}, {"x", "ks"}};
  for (const auto& [typed, as] : same)
    EXPECT_EQ(model.Candidates(typed, 5), model.Candidates(as, 5)) << typed;
}

// A pair whose letters spell its word as no other pair spells those sounds is a slip of its
// typist: a model told to forget such pairs does not offer the word for those letters.
TEST(CasualModel, ForgetsAPairNoOtherSpellsLikeIt) {
  std::vector<std::string> problems;
  auto pairs = ReadSpellingPairs(ReadFixture("pairs.tsv"), problems);
  pairs.push_back({"कमल", "tona", 2});  // typed for another word
  const std::vector<LexiconEntry> lexicon{{"भारत", 120}, {"भरत", 4}, {"कमल", 30}};
  TrainingOptions options;
  EXPECT_EQ(First(Train(pairs, lexicon, options), "tona"), "कमल") << "learned";
  options.min_pair_likelihood = 0.05;
  const Model told = Train(pairs, lexicon, options);
  EXPECT_NE(First(told, "tona"), "कमल") << "forgotten";
  EXPECT_EQ(First(told, "kamal"), "कमल") << "the word's own spellings stay";
}

// A vowel sign, an anusvara, a virama or another sign of Devanagari's, which joins the letter
// before it.
bool IsDevanagariSign(std::string_view unit) {
  char32_t first = 0;
  if (unit.size() >= 3) {  // Devanagari is three bytes of UTF-8
    first = static_cast<char32_t>(((unit[0] & 0x0F) << 12) | ((unit[1] & 0x3F) << 6) |
                                  (unit[2] & 0x3F));
  }
  return (first >= 0x0900 && first <= 0x0903) || (first >= 0x093A && first <= 0x094F) ||
         (first >= 0x0962 && first <= 0x0963);
}

// A candidate begins as the model's words begin: never with a vowel sign, an anusvara or a
// virama, whatever letters the word begins with.
TEST(CasualModel, ACandidateBeginsWithALetter) {
  for (const char* typed : {"aa", "aam", "aakar", "i", "ii", "ikar", "u", "uttar", "e", "ai", "o",
                            "au", "aur", "ang", "ahm", "hn", "nk", "rk", "mm"}) {
    for (const std::string& candidate : Fixture().Candidates(typed, 8)) {
      const std::vector<std::string> units = NativeUnits(candidate);
      ASSERT_FALSE(units.empty()) << typed;
      EXPECT_FALSE(IsDevanagariSign(units.front())) << typed << ": " << candidate;
    }
  }
}

// Nor does a sign follow a virama inside a word (जं, क्ु): each of the letters' sounds spelled,
// the word still reads.
TEST(CasualModel, NoSignFollowsAVirama) {
  const std::string virama = "\u094D";
  for (const char* typed : {"j", "jm", "km", "kti", "kru", "ntu", "str", "kshi", "pta", "gya",
                            "ddha", "rk", "mm", "hn", "nk", "bhrt", "kml", "tm"}) {
    for (const std::string& candidate : Fixture().Candidates(typed, 8)) {
      const std::vector<std::string> units = NativeUnits(candidate);
      for (std::size_t i = 1; i < units.size(); ++i) {
        EXPECT_FALSE(units[i - 1].ends_with(virama) && IsDevanagariSign(units[i]))
            << typed << ": " << candidate;
      }
    }
  }
}

TEST(NativeUnits, TellWhatNeedsAConsonantAndWhatEndsInASign) {
  const std::tuple<std::string_view, bool, bool> cases[] = {
      // unit, only after a consonant, ends in a sign (Tamil's aytham, a letter, carries no sign)
      {"ा", true, true},   {"ि", true, true},   {"ு", true, true},
      {"ൊ", true, true},   {"ं", false, true},   {"ँ", false, true},
      {"ः", false, true},  {"क", false, false}, {"क्", false, false},
      {"ज़", false, false}, {"अ", false, false}, {"ஃ", false, true},
      {"", false, false},  {"a", false, false}, {"\xE0\xA4", false, false},
      {"ॅ", false, true},  // the candra e
  };
  for (const auto& [unit, after_consonant, ends_in_sign] : cases) {
    EXPECT_EQ(NeedsAConsonant(unit), after_consonant) << unit;
    EXPECT_EQ(EndsInSign(unit), ends_in_sign) << unit;
  }
}

TEST(NativeUnits, TellAWordThatEndsInANasalSign) {
  const std::pair<std::string_view, bool> cases[] = {
      {"हैं", true},   {"यहाँ", true}, {"ਤੋਂ", true},     {"ਮੁੰ", true},  // Gurmukhi's bindi and tippi
      {"હતાં", true}, {"ಅಂ", true},  {"मंदिर", false}, {"है", false},        {"दुःख", false},
      {"ः", false},  {"", false},   {"n", false},    {"\xE0\xA4", false},
  };
  for (const auto& [word, nasal] : cases)
    EXPECT_EQ(EndsInNasalSign(word), nasal) << word;
}

// Only a consonant carries a vowel sign: none follows another sign (कीा, कंा) in a candidate,
// however many vowels the letters run together.
TEST(CasualModel, NoVowelSignFollowsASign) {
  for (const char* typed : {"kaai", "kiaa", "kuaa", "kaau", "bhaaratai", "kamaaloo", "keei", "kooa",
                            "kaaee", "kiu", "kamalaa", "ange", "kana", "bhaaratiy"}) {
    for (const std::string& candidate : Fixture().Candidates(typed, 8)) {
      const std::vector<std::string> units = NativeUnits(candidate);
      for (std::size_t i = 1; i < units.size(); ++i)
        EXPECT_FALSE(EndsInSign(units[i - 1]) && NeedsAConsonant(units[i]))
            << typed << ": " << candidate;
    }
  }
}

TEST(CasualModel, AnyTypedTextIsSafe) {
  // The loop ends when c reaches 127, which still fits a signed char; a bound of 127 itself would
  // overflow it.
  for (char c = ' '; c <= '~'; ++c)
    Fixture().Candidates(std::string(1, c), 5);
  EXPECT_TRUE(Fixture().Candidates("", 5).empty());
  // One character that is not a Latin letter empties the whole result; it is not skipped to rank
  // the rest.
  EXPECT_TRUE(Fixture().Candidates("bharat!", 5).empty());
  EXPECT_TRUE(Fixture().Candidates("bha rat", 5).empty());
  EXPECT_TRUE(Fixture().Candidates("भारत", 5).empty());
  EXPECT_TRUE(Fixture().Candidates(std::string(200, 'a'), 5).empty());
  // The limit is inclusive: a word of exactly kMaxWordLetters is still searched.
  EXPECT_FALSE(Fixture().Candidates(std::string(kMaxWordLetters, 'a'), 5).empty());
  EXPECT_TRUE(Fixture().Candidates("bharat", 0).empty());
  EXPECT_LE(Fixture().Candidates("bharat", 3).size(), 3u);
}

// A word typed a letter at a time, taken back, replaced by another, and searched by another
// model: one search state that goes on from the last word finds, at every step, just what a
// search afresh finds.
TEST(CasualModel, ASearchGoingOnFromTheLastWordFindsWhatAFreshOneFinds) {
  // The other lexicon makes scores left from Fixture() wrong for this model, so a state carried
  // over without noticing the change would show.
  const Model other = TrainFixture({{"कमल", 900}, {"कमाल", 3}});
  struct Step {
    const Model* model;
    const char* roman;
  };
  std::vector<Step> steps;
  // Besides growing and shrinking by a letter, the words change case, jump several letters ahead,
  // share no start with the last one, or are empty.
  const char* sequence[] = {"b",      "bh",   "bha",   "bhar", "bhara", "bharat", "bharatt",
                            "bharat", "bhar", "bhaR",  "k",    "ka",    "kam",    "kamalnath",
                            "kamal",  "",     "kamal", "zzz",  "kamala"};
  for (const char* roman : sequence)
    steps.push_back({&Fixture(), roman});
  for (const char* roman : {"kamal", "kama", "kamal"})
    steps.push_back({&other, roman});
  // The last step searched "kamal" too, but with the other model: an equal word alone must not let
  // the state be reused.
  steps.push_back({&Fixture(), "kamal"});
  // Flattens every part of a result into text, so that a difference in a score counts even where
  // words and order agree, and a failure prints readably.
  const auto texts = [](std::vector<Model::Scored> scored) {
    std::vector<std::string> out;
    for (const Model::Scored& s : scored)
      out.push_back(s.text + " " + std::to_string(s.spelling) + " " + std::to_string(s.native) +
                    " " + std::to_string(s.lexicon) + (s.known ? " known" : ""));
    return out;
  };
  // Declared outside the loop so that it carries over from step to step. Candidates then gets it
  // straight after Score has searched the same word, which also covers going on from an unchanged
  // word.
  SearchState search;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.roman);
    EXPECT_EQ(texts(step.model->Score(step.roman, &search)), texts(step.model->Score(step.roman)));
    EXPECT_EQ(step.model->Candidates(step.roman, 5, nullptr, &search),
              step.model->Candidates(step.roman, 5));
  }
}

// The state a word's search goes on from is kept all day: what it holds must not grow with the
// words typed, whether they begin alike or not.
TEST(CasualModel, ASearchStateHoldsNoMoreThanAWordNeeds) {
  SearchState search;
  const char* words[] = {"bharat", "bhala", "bhar", "kamal", "kamla", "bharatt"};
  std::size_t most_for_a_word = 0;
  for (const char* word : words) {
    SearchState fresh;
    std::string letters;
    for (const char* c = word; *c; ++c)
      Fixture().Candidates(letters += *c, 5, nullptr, &fresh);
    most_for_a_word = std::max(most_for_a_word, fresh.HeldHypotheses());
  }
  ASSERT_GT(most_for_a_word, 0U);
  for (int i = 0; i < 2000; ++i) {
    std::string letters;
    for (const char* c = words[i % std::size(words)]; *c; ++c)
      Fixture().Candidates(letters += *c, 5, nullptr, &search);
  }
  // Words that begin alike go on from what they share: it may hold more than one word's, but
  // not what 2,000 words need.
  EXPECT_LE(search.HeldHypotheses(), std::size_t{1} << 17);
  EXPECT_LT(std::size_t{1} << 17, 2000 * most_for_a_word / 2) << "too few words to tell";
}

// The model's lookups in sorted records agree with the standard library's, at every place,
// for every length up to one that takes several halvings.
TEST(SortedSearch, FindsWhatLowerBoundFinds) {
  struct Record {
    std::uint32_t key;
  };
  for (std::size_t length = 0; length <= 9; ++length) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < length; ++i)
      records.push_back({static_cast<std::uint32_t>(2 * (i / 2) + 1)});  // 1 1 3 3 5 5 ...
    const Record* first = records.data();
    const Record* last = first + records.size();
    // The values run from below the first key to past the last. With keys 1 1 3 3, value 3 must
    // give index 2, the first of its pair, 2 falls between keys and also gives index 2, and 4
    // gives the end.
    for (std::uint32_t value = 0; value <= 2 * length + 2; ++value) {
      const Record* expected = std::lower_bound(
          first, last, value, [](const Record& r, std::uint32_t v) { return r.key < v; });
      EXPECT_EQ(FirstNotBefore(first, last, value, &Record::key), expected)
          << "length " << length << ", value " << value;
    }
  }
}

TEST(UserDictionary, AChosenWordComesFirstNextTime) {
  const auto before = Fixture().Candidates("bharat", 5);
  ASSERT_GE(before.size(), 2u);
  UserDictionary user;
  // Chosen with a capital and looked up without: the dictionary must treat both as one typed word.
  user.Choose("Bharat", before[1]);
  const auto after = Fixture().Candidates("bharat", 5, &user);
  EXPECT_EQ(after.front(), before[1]);
  // Same size and a single occurrence: the chosen word moved to the front and was not added a
  // second time.
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 1);
  // A word the model never offered is offered too.
  user.Choose("bharat", "भरतपुर");
  EXPECT_EQ(Fixture().Candidates("bharat", 5, &user).front(), "भरतपुर");
  user.Forget();
  EXPECT_EQ(Fixture().Candidates("bharat", 5, &user), before);
}

TEST(UserDictionary, ComesBeforeTheLettersOfAWordOfCapitals) {
  Model model = TrainFixture({{"कमल", 30}});
  EXPECT_EQ(model.Candidates("KML", 5), model.Candidates("kml", 5));
  model.SetLetterNames(LetterNames::Of("hi"));
  std::vector<std::string> expected = model.Candidates("kml", 4);
  expected.insert(expected.begin(), "केएमएल");
  EXPECT_EQ(model.Candidates("KML", 5), expected);
  EXPECT_EQ(model.Candidates("Kml", 5), model.Candidates("kml", 5));
  UserDictionary user;
  user.Choose("kml", "कमल");
  const auto chosen = model.Candidates("KML", 3, &user);
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0], "कमल");
  EXPECT_EQ(chosen[1], "केएमएल");
}

TEST(UserDictionary, ReadsBackAndSkipsDamagedLines) {
  UserDictionary user;
  user.Choose("bharat", "भरत");
  user.Choose("kya", "क्या");
  user.Choose("bharat", "भारत");  // the latest choice holds
  std::vector<std::string> problems;
  const UserDictionary read = UserDictionary::FromText(user.ToText(), problems);
  EXPECT_TRUE(problems.empty());
  // Choosing "bharat" again replaced its word and moved it behind "kya": the text runs from the
  // oldest choice to the latest.
  EXPECT_EQ(read.ToText(), "kya\tक्या\nbharat\tभारत\n");

  // A carriage return before the newline is dropped, and the last entry counts without a newline.
  // In between, a missing tab, a digit, an empty word and a byte that is no letter each cost only
  // their own entry.
  const UserDictionary damaged = UserDictionary::FromText(
      "kya\tक्या\r\nno tab here\nb4d\tबद\nghar\t\n\xFF\tx\nghar\tघर", problems);
  EXPECT_EQ(damaged.ToText(), "kya\tक्या\nghar\tघर\n");
  EXPECT_EQ(problems, (std::vector<std::string>{"line 2: not Latin letters, a tab and a word",
                                                "line 3: not Latin letters, a tab and a word",
                                                "line 4: not Latin letters, a tab and a word",
                                                "line 5: not Latin letters, a tab and a word"}));
}

TEST(UserDictionary, StaysBounded) {
  UserDictionary user;
  user.Choose("first", "पहला");
  for (std::size_t i = 0; i < UserDictionary::kMaxChoices; ++i) {
    std::string roman;
    // Writes i + 1 in base 26 with the lowest digit first: 1 gives "b", 26 gives "ab". Each number
    // gets its own letters, so with "first" there is one choice more than the limit.
    for (std::size_t n = i + 1; n > 0; n /= 26)
      roman += static_cast<char>('a' + n % 26);
    user.Choose("w" + roman, "शब्द");
  }
  EXPECT_EQ(user.size(), UserDictionary::kMaxChoices);
  EXPECT_TRUE(user.ChoicesFor("first").empty()) << "the oldest choice goes";
  user.Choose("bad word", "शब्द");
  user.Choose("word", "two words");
  EXPECT_EQ(user.size(), UserDictionary::kMaxChoices);
}

}  // namespace
}  // namespace kavolt::casual
