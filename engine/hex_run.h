// A run of output as 4-hex-digit groups (engine/hex.h), as the composition and each key's edit
// hold it. Every key copies and swaps such runs several times: what a key types fits inline, so
// that those are a fixed-size move instead of a string's checks and copies; a longer run (a
// long casual word) lives on the heap, whose room is kept when the run gets short again.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace kavolt {

class HexRun {
 public:
  // Twelve groups: a conjunct with its signs, or a short word.
  static constexpr std::size_t kInline = 48;

  HexRun() = default;
  HexRun(std::string_view text) { assign(text); }  // NOLINT: runs are written as text
  HexRun(const char* text) : HexRun(std::string_view(text)) {}
  HexRun(const std::string& text) : HexRun(std::string_view(text)) {}
  HexRun(const HexRun& other) { *this = other; }
  HexRun& operator=(const HexRun& other) {
    if (this == &other) return *this;
    size_ = other.size_;
    if (size_ <= kInline) {
      inline_ = other.inline_;
    } else {
      heap_.assign(other.heap_.data(), size_);
    }
    return *this;
  }

  void assign(std::string_view text) {
    if (text.size() <= kInline) {
      std::char_traits<char>::copy(inline_.data(), text.data(), text.size());
    } else {
      heap_.assign(text);
    }
    size_ = text.size();
  }
  void append(std::string_view text) {
    const std::size_t size = size_ + text.size();
    if (size <= kInline) {
      std::char_traits<char>::copy(inline_.data() + size_, text.data(), text.size());
    } else {
      if (size_ <= kInline) heap_.assign(inline_.data(), size_);
      heap_.append(text);
    }
    size_ = size;
  }
  HexRun& operator+=(std::string_view text) {
    append(text);
    return *this;
  }
  void clear() { size_ = 0; }
  void swap(HexRun& other) {
    std::swap(inline_, other.inline_);
    std::swap(size_, other.size_);
    // The heap's contents count only in a long run; its room is worth keeping either way.
    if (size_ > kInline || other.size_ > kInline) heap_.swap(other.heap_);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
  std::string_view view() const { return {data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: read as text everywhere
  std::string str() const { return std::string(view()); }

  friend bool operator==(const HexRun& a, const HexRun& b) { return a.view() == b.view(); }
  friend bool operator==(const HexRun& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const HexRun& a, const char* b) { return a.view() == b; }
  friend bool operator==(const HexRun& a, const std::string& b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const HexRun& run) {
    return out << '"' << run.view() << '"';
  }

 private:
  std::array<char, kInline> inline_{};
  std::size_t size_ = 0;
  std::string heap_;  // the run, while it is longer than kInline
};

}  // namespace kavolt
