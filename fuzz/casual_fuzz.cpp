// Any bytes as what a user types into a casual layout, ranked by a model trained on the test
// fixture's romanizations (capitals read as letters' names); and the same bytes as a model
// file, refused with a ModelError or ranking without fault; the bytes as the words typed
// before, too. Candidates are never more than asked for, never repeated, never empty, and the
// search of a word as it grows, a letter at a time, finds what a search afresh finds.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "casual/model.h"
#include "casual/training.h"
#include "casual/user_dictionary.h"
#include "tests/support/test_files.h"

using namespace kavolt;

namespace {

const casual::Model& Fixture() {
  static const casual::Model model = [] {
    std::ifstream in(testing::TestData("casual/pairs.tsv"));
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    casual::TrainingOptions options;
    options.weights.context_weight = 1.25F;
    casual::Model trained = casual::Train(casual::ReadSpellingPairs(text.str(), problems),
                                          {{"भारत", 120}, {"कमल", 30}}, options);
    trained.SetContext(casual::WordContext::Count(
        {{"भारत", "कमल"}, {"कमल", "भारत", "भारत"}, {"भारत", "की", "कमल"}}));
    trained.SetLetterNames(casual::LetterNames::Of("hi"));
    return trained;
  }();
  return model;
}

void CheckCandidates(const casual::Model& model, std::string_view roman,
                     const casual::UserDictionary* user, std::span<const std::string> before = {}) {
  const std::vector<std::string> candidates = model.Candidates(roman, 5, user, nullptr, before);
  if (candidates.size() > 5) std::abort();
  const std::set<std::string> distinct(candidates.begin(), candidates.end());
  if (distinct.size() != candidates.size() || distinct.count("")) std::abort();
}

// The first letters of roman typed one at a time, then taken back, through one search state.
void CheckGrowingWord(const casual::Model& model, std::string_view roman) {
  roman = roman.substr(0, 24);
  casual::SearchState search;
  const auto check = [&](std::size_t length) {
    const std::string_view word = roman.substr(0, length);
    if (model.Candidates(word, 5, nullptr, &search) != model.Candidates(word, 5)) std::abort();
  };
  for (std::size_t length = 1; length <= roman.size(); ++length)
    check(length);
  for (std::size_t length = roman.size(); length > 0; --length)
    check(length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  casual::UserDictionary user;
  user.Choose(bytes.substr(0, size / 2), "भारत");
  CheckCandidates(Fixture(), bytes, &user);
  const std::vector<std::string> before{std::string(bytes.substr(size / 2)), "भारत"};
  CheckCandidates(Fixture(), bytes.substr(0, 12), nullptr, before);
  CheckGrowingWord(Fixture(), bytes);
  try {
    const casual::Model model = casual::Model::FromBytes(bytes);
    CheckCandidates(model, "bharat", nullptr);
    CheckCandidates(model, "kamal", nullptr, before);
    CheckCandidates(model, bytes.substr(0, 12), nullptr);
    CheckGrowingWord(model, "kamalnath");
  } catch (const casual::ModelError&) {
  }
  return 0;
}
