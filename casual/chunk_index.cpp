#include "casual/chunk_index.h"

#include <algorithm>

#include "casual/sorted_search.h"

namespace kavolt::casual {

ChunkIndex::ChunkIndex(const std::vector<SpellingToken>& tokens, const BackoffNgram& spelling) {
  std::vector<std::uint32_t> chunk_of(tokens.size(), 0);
  for (std::uint32_t i = 2; i < tokens.size(); ++i) {
    const auto [id, added] =
        chunk_ids_.emplace(tokens[i].chunk, static_cast<std::uint32_t>(chunk_tokens_.size()));
    if (added) chunk_tokens_.emplace_back();
    chunk_tokens_[id->second].push_back(i);
    chunk_of[i] = id->second;
    longest_chunk_ = std::max(longest_chunk_, tokens[i].chunk.size());
  }
  // The transitions come by history already: each history's few are sorted alone, in far less
  // time than one sort of them all (it had been a fifth of a model's load), and in place.
  const auto by_chunk = [&](const Arc& a, const Arc& b) {
    if (chunk_of[a.token] != chunk_of[b.token]) return chunk_of[a.token] < chunk_of[b.token];
    if (a.log_prob != b.log_prob) return a.log_prob > b.log_prob;
    return a.token < b.token;
  };
  // Room for the arcs kept, which stay as long as the model: not the word's ends. There are
  // nearly as many groups, and room grown as they come would be up to twice theirs.
  std::size_t kept = 0;
  spelling.ForEachTransition([&](const BackoffNgram::Transition& t) { kept += t.symbol >= 2; });
  arcs_.reserve(kept);
  groups_.reserve(kept);
  first_group_.assign(spelling.ContextCount() + 1, 0);
  const auto group = [&](std::uint32_t context, std::size_t first) {
    std::sort(arcs_.begin() + static_cast<std::ptrdiff_t>(first), arcs_.end(), by_chunk);
    for (std::size_t i = first; i < arcs_.size(); ++i) {
      const std::uint32_t chunk = chunk_of[arcs_[i].token];
      if (i > first && chunk == chunk_of[arcs_[i - 1].token]) {
        ++groups_.back().count;
        continue;
      }
      groups_.push_back({chunk, static_cast<std::uint32_t>(i), 1, arcs_[i].log_prob});
      ++first_group_[context + 1];
    }
  };
  constexpr std::uint32_t kNoContext = 0xFFFFFFFF;
  std::uint32_t context = kNoContext;
  std::size_t context_first = 0;
  spelling.ForEachTransition([&](const BackoffNgram::Transition& t) {
    if (t.symbol < 2) return;
    if (t.context != context) {
      if (context != kNoContext) group(context, context_first);
      context = t.context;
      context_first = arcs_.size();
    }
    arcs_.push_back({t.symbol, t.log_prob, t.next});
  });
  if (context != kNoContext) group(context, context_first);
  for (std::size_t i = 1; i < first_group_.size(); ++i)
    first_group_[i] += first_group_[i - 1];
}

const ChunkIndex::Group* ChunkIndex::Find(std::uint32_t context, std::uint32_t chunk) const {
  const Group* first = groups_.data() + first_group_[context];
  const Group* last = groups_.data() + first_group_[context + 1];
  const Group* group = FirstNotBefore(first, last, chunk, &Group::chunk);
  return group != last && group->chunk == chunk ? group : nullptr;
}

}  // namespace kavolt::casual
