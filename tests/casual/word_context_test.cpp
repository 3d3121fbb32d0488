// Which words follow which: the words before a word make it likelier or less likely than in the
// text at large, and the counts survive the model file.
#include "casual/word_context.h"

#include <gtest/gtest.h>

#include <sstream>

#include "casual/model_error.h"

namespace kavolt::casual {
namespace {

std::vector<std::vector<std::string>> Sentences(std::initializer_list<const char*> lines) {
  std::vector<std::vector<std::string>> sentences;
  for (const char* line : lines) {
    std::istringstream words(line);
    std::vector<std::string>& sentence = sentences.emplace_back();
    for (std::string word; words >> word;)
      sentence.push_back(word);
  }
  return sentences;
}

const WordContext kText = WordContext::Count(Sentences({
    "उसने कहा कि वह आएगा",
    "राम ने कहा कि वह नहीं आएगा",
    "भारत की राजधानी दिल्ली है",
    "भारत की नदियां बड़ी हैं",
    "लोग आ गये हैं",
    "लोग आ गये हैं",
    "वह घर पर है",
}));

struct GainCase {
  std::vector<std::string> before;
  const char* likelier;
  const char* less_likely;
};

TEST(WordContext, TheWordsBeforeRankWhatFollows) {
  const GainCase cases[] = {
      {{"कहा"}, "कि", "की"},      {{"भारत"}, "की", "कि"},
      {{"ने", "कहा"}, "कि", "की"}, {{"आ", "गये"}, "हैं", "है"},
      {{"पर"}, "है", "हैं"},         {{std::string(WordContext::kSentenceStart)}, "भारत", "दिल्ली"},
  };
  for (const GainCase& c : cases) {
    SCOPED_TRACE(c.before.back() + " then " + c.likelier);
    EXPECT_GT(kText.Gain(c.before, c.likelier), kText.Gain(c.before, c.less_likely));
    EXPECT_GT(kText.Gain(c.before, c.likelier), 0);
  }
  // Two words before know more than one.
  EXPECT_GT(kText.Gain(std::vector<std::string>{"आ", "गये"}, "हैं"),
            kText.Gain(std::vector<std::string>{"गये"}, "हैं"));
}

TEST(WordContext, WithoutAKnownWordBeforeNothingChanges) {
  EXPECT_EQ(kText.Gain(std::vector<std::string>{}, "कि"), 0);
  EXPECT_EQ(kText.Gain(std::vector<std::string>{"अनजाना"}, "कि"), 0);
  EXPECT_EQ(WordContext().Gain(std::vector<std::string>{"कहा"}, "कि"), 0);
  // A word the text never had is still given its share after a word it had.
  EXPECT_LT(kText.Gain(std::vector<std::string>{"कहा"}, "अनजाना"), 0);
  // Every word never seen after the words before is as unlikely there as the others, common
  // or unknown: their share of what the text at large gives is the same.
  for (const std::vector<std::string>& before :
       {std::vector<std::string>{"कहा"}, std::vector<std::string>{"ने", "कहा"}}) {
    EXPECT_FLOAT_EQ(kText.Gain(before, "अनजाना"), kText.Gain(before, "हैं")) << before.back();
    EXPECT_FLOAT_EQ(kText.Gain(before, "अनजाना"), kText.Gain(before, "भारत")) << before.back();
  }
}

WordContext ReadBack(const std::string& bytes) {
  std::istringstream in(bytes);
  BinaryReader reader(in, bytes.size());
  return WordContext::Read(reader);
}

TEST(WordContext, EveryNumberIsOneWordBefore) {
  const WordContext text = WordContext::Count(Sentences({
      "सन 1950 में वह आया",
      "सन १९६२ में युद्ध हुआ",
      "1,509,830 लोग",
  }));
  // A number the text never had is a number all the same, in either script's digits.
  for (const char* number : {"2008", "२००८", "3.5"}) {
    const std::vector<std::string> before = {"सन", WordContext::IsNumber(number)
                                                       ? std::string(WordContext::kNumber)
                                                       : std::string(number)};
    EXPECT_GT(text.Gain(before, "में"), 0) << number;
  }
  struct Case {
    const char* word;
    bool number;
  };
  const Case cases[] = {
      {"1950", true},  {"१९५०", true},  {"১৯৫০", true},    {"൨൦൦൮", true},   {"1,509,830", true},
      {"3.5", true},   {"0", true},     {"1950-ൽ", false}, {"1950.", false}, {",5", false},
      {"1,,5", false}, {"", false},     {"सन", false},     {"a1", false},    {"१९५०ई", false},
      {"०x", false},   {"\xE0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordContext::IsNumber(c.word), c.number) << c.word;
}

TEST(WordContext, TheFileGivesBackTheSameAndRefusesDamage) {
  BinaryWriter writer;
  kText.Write(writer);
  const std::string bytes = writer.Take();
  const WordContext read = ReadBack(bytes);
  EXPECT_EQ(read.size(), kText.size());
  const std::vector<std::string> before{"कहा"};
  EXPECT_EQ(read.Gain(before, "कि"), kText.Gain(before, "कि"));

  // The records start after the totals (two numbers for the words, one for the vocabulary)
  // and the count; each is a key, a count and its followers.
  constexpr std::size_t kFirstRecord = 16;
  std::string swapped = bytes;
  std::swap_ranges(swapped.begin() + kFirstRecord, swapped.begin() + kFirstRecord + 8,
                   swapped.begin() + kFirstRecord + 16);
  EXPECT_THROW(ReadBack(swapped), ModelError);
  std::string too_many = bytes;
  too_many[kFirstRecord + 8 + 3] = '\x7F';  // a count beyond every word of the text
  EXPECT_THROW(ReadBack(too_many), ModelError);
  EXPECT_THROW(ReadBack(bytes.substr(0, bytes.size() - 1)), ModelError);
}

}  // namespace
}  // namespace kavolt::casual
