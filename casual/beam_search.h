// The search of a romanized word's native spellings over a model's parts: at each place among
// the letters, a beam of hypotheses inside the lexicon's trie and one outside it, each hypothesis
// a unit spelled by a chunk of the letters after its parent's. What a search keeps lives in a
// SearchState, so that the word searched again with more letters goes on from it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "casual/model.h"

namespace kavolt::casual {

// A hypothesis of the search: the units so far, spelled by the letters so far.
struct SearchHypothesis {
  float score;
  std::uint32_t context;  // in the spelling n-gram
  std::uint32_t node;     // in the lexicon's trie, or LexiconTrie::kOff
  std::uint32_t parent;   // in the arena, or kNoParent
  std::uint32_t token;
  bool after_empty;  // the latest token spelled no letter: another may not follow
};

// A hypothesis's parent at the search's start.
inline constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();

struct SearchState::Data {
  std::uint64_t model = 0;  // the identity of the model that searched it
  std::string letters;      // the word searched last
  std::vector<SearchHypothesis> arena;
  // Per place among the letters: the hypotheses that spell the letters before it.
  std::vector<std::vector<std::uint32_t>> stacks;
  // Per place: the best score in the lexicon, and out of it; and the best open scores yet, as a
  // min-heap no larger than the open beam.
  std::vector<float> lexicon_best_score;
  std::vector<float> open_best_score;
  std::vector<std::vector<float>> open_beam_scores;
  // Per token: the number of the spread that last gave it (a longer history's probability).
  std::vector<std::uint32_t> given_by;
  std::uint32_t spreads = 0;
  // The groups of chunk arcs found so far, direct-mapped by history and chunk.
  static constexpr int kLookedUpBits = 10;
  static constexpr std::uint32_t kNoList = std::numeric_limits<std::uint32_t>::max();
  struct Found {
    std::uint32_t context = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t chunk = 0;
    std::uint32_t list = kNoList;  // in the model's groups of chunk arcs
  };
  std::vector<Found> looked_up;
  // The unit n-gram's score of each hypothesis's units, valid for the arena's generation.
  struct Native {
    std::uint32_t generation = 0;
    std::uint32_t context = 0;
    float score = 0;
  };
  std::vector<Native> native_of;
  std::uint32_t native_generation = 0;
};

class BeamSearch {
 public:
  BeamSearch(const Model& model, SearchState::Data& state) : model_(model), d_(state) {}
  // Every candidate for letters (lower-case, not empty), with its scores.
  std::vector<Model::Scored> Run(const std::string& letters);

 private:
  using Hypothesis = SearchHypothesis;
  // How many places of the last search of the state hold for these letters.
  std::size_t PlacesKept(const std::string& letters) const;
  void Prepare(std::size_t kept_places, std::size_t places);
  // What a hypothesis must reach to be kept in the open beam of place to: beaten by a full
  // beam's worst, or too far behind its best, it is not.
  float OpenFloor(std::size_t to) const;
  float OpenFloorOf(std::size_t to) const;
  // ... and in either beam.
  float FloorOf(std::size_t to) const;
  // Keeps the hypothesis from followed by token, scored score, at place to if its beam has room
  // for it; says whether it did.
  bool Add(std::uint32_t from, std::uint32_t from_node, std::uint32_t token, float score,
           std::uint32_t next, std::size_t to);
  // Keeps it at node of the lexicon if the lexicon's beam has room for it.
  bool Keep(std::uint32_t from, std::uint32_t node, std::uint32_t token, float score,
            std::uint32_t next, std::size_t to);
  void Push(std::uint32_t from, std::uint32_t node, std::uint32_t token, float score,
            std::uint32_t next, std::size_t to);
  const ChunkIndex::Group* Group(std::uint32_t context, std::uint32_t chunk);
  // Extends from by each token of chunk that can keep up at place to.
  void Spread(std::uint32_t from, std::uint32_t chunk, std::size_t to);
  // Keeps the best of each beam; in the lexicon, alignments of the same prefix that agree on
  // what follows are one.
  void Prune(std::vector<std::uint32_t>& stack);
  // The unit n-gram's state and score after hypothesis i's units.
  SearchState::Data::Native NativePrefix(std::uint32_t i);
  // The candidates the last place's hypotheses spell, one per text.
  std::vector<Model::Scored> Candidates(std::size_t place);

  const Model& model_;
  SearchState::Data& d_;
  // Room that each step uses again.
  struct Level {
    const ChunkIndex::Group* list;
    float offset;  // the backoffs on the way to it, on top of the hypothesis's score
    float rest;
  };
  std::vector<Level> levels_;
  std::vector<std::uint64_t> seen_;
  std::vector<std::uint32_t> merged_;
  std::vector<std::uint32_t> kept_;
  std::vector<std::uint32_t> unscored_;
  std::vector<std::string> spelled_texts_;  // by candidate: its text without joiners
};

}  // namespace kavolt::casual
