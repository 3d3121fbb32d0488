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
  std::vector<BackoffNgram::Transition> arcs;
  arcs.reserve(spelling.TransitionCount());
  spelling.ForEachTransition([&](const BackoffNgram::Transition& t) {
    if (t.symbol >= 2) arcs.push_back(t);
  });
  // The transitions come by history already: each history's few are sorted alone, in far less
  // time than one sort of them all (it had been a fifth of a model's load).
  const auto by_chunk = [&](const auto& a, const auto& b) {
    if (chunk_of[a.symbol] != chunk_of[b.symbol]) return chunk_of[a.symbol] < chunk_of[b.symbol];
    if (a.log_prob != b.log_prob) return a.log_prob > b.log_prob;
    return a.symbol < b.symbol;
  };
  for (auto first = arcs.begin(); first != arcs.end();) {
    const auto last =
        std::find_if(first, arcs.end(), [&](const auto& t) { return t.context != first->context; });
    std::sort(first, last, by_chunk);
    first = last;
  }
  arcs_.reserve(arcs.size());
  first_group_.assign(spelling.ContextCount() + 1, 0);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    arcs_.push_back({arcs[i].symbol, arcs[i].log_prob, arcs[i].next});
    const std::uint32_t chunk = chunk_of[arcs[i].symbol];
    if (i > 0 && arcs[i].context == arcs[i - 1].context && chunk == chunk_of[arcs[i - 1].symbol]) {
      ++groups_.back().count;
      continue;
    }
    groups_.push_back({chunk, static_cast<std::uint32_t>(i), 1, arcs[i].log_prob});
    ++first_group_[arcs[i].context + 1];
  }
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
