// The lines of the text files the casual-typing code reads (tables, the user's chosen words).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kavolt::casual {

// Calls each(number, line) for every non-empty line of text, numbered from 1, without its line
// end (LF or CRLF).
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) each(number, line);
  }
}

}  // namespace kavolt::casual
