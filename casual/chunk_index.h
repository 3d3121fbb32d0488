// The chunks of Latin letters that spell the spelling n-gram's tokens, and the n-gram's
// transitions again, grouped by history and by the chunk their token spells, each group
// likeliest first: the search walks a group until its tokens fall behind, instead of looking
// each token up.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "casual/backoff_ngram.h"

namespace kavolt::casual {

// A unit spelled by a Latin chunk: the spelling n-gram's symbols. Tokens 0 and 1 are the word's
// start and end.
struct SpellingToken {
  std::uint32_t unit = 0;  // index into the model's units; 0 for the start and end
  std::string chunk;       // lower-case Latin letters, possibly none
};

class ChunkIndex {
 public:
  struct Arc {
    std::uint32_t token;
    float log_prob;
    std::uint32_t next;  // history
  };
  // A group of arcs: those of a history whose tokens spell chunk.
  struct Group {
    std::uint32_t chunk;
    std::uint32_t first;  // in Arcs
    std::uint32_t count;
    float best;
  };
  static constexpr std::uint32_t kNoChunk = 0xFFFFFFFF;

  ChunkIndex() = default;
  // Over the spelling n-gram of those tokens.
  ChunkIndex(const std::vector<SpellingToken>& tokens, const BackoffNgram& spelling);

  // The chunk's number, or kNoChunk when no token is spelled by it.
  std::uint32_t ChunkId(const std::string& chunk) const {
    const auto found = chunk_ids_.find(chunk);
    return found == chunk_ids_.end() ? kNoChunk : found->second;
  }
  const std::vector<std::uint32_t>& TokensOf(std::uint32_t chunk) const {
    return chunk_tokens_[chunk];
  }
  std::size_t LongestChunk() const { return longest_chunk_; }
  // History context's group of chunk, or null when it has none.
  const Group* Find(std::uint32_t context, std::uint32_t chunk) const;
  const std::vector<Arc>& Arcs() const { return arcs_; }
  const std::vector<Group>& Groups() const { return groups_; }

 private:
  std::unordered_map<std::string, std::uint32_t> chunk_ids_;
  std::vector<std::vector<std::uint32_t>> chunk_tokens_;
  std::size_t longest_chunk_ = 0;
  std::vector<Arc> arcs_;
  std::vector<Group> groups_;               // each history's together, by chunk
  std::vector<std::uint32_t> first_group_;  // per history, and one past the last
};

}  // namespace kavolt::casual
