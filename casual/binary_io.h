// Little-endian numbers and length-prefixed texts, as the model files hold them.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "casual/model_error.h"

namespace kavolt::casual {

class BinaryWriter {
 public:
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    out_ += text;
  }
  void Raw(std::string_view text) { out_ += text; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Throws ModelError at anything the bytes do not hold.
class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint32_t U32() {
    Need(4, "a number");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return value;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  std::string Text() {
    const std::uint32_t length = U32();
    Need(length, "a text");
    std::string text(bytes_.substr(pos_, length));
    pos_ += length;
    return text;
  }
  // A count of records of at least record_size bytes each, checked against what is left, so
  // that a damaged count cannot ask for more memory than the file could describe.
  std::uint32_t Count(std::size_t record_size, const char* what) {
    const std::uint32_t count = U32();
    if (static_cast<std::uint64_t>(count) * record_size > bytes_.size() - pos_)
      throw ModelError(std::string("the file ends before its ") + what);
    return count;
  }
  bool Expect(std::string_view text) {
    if (bytes_.substr(pos_, text.size()) != text) return false;
    pos_ += text.size();
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  void Need(std::size_t size, const char* what) {
    if (size > bytes_.size() - pos_) throw ModelError(std::string("the file ends inside ") + what);
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace kavolt::casual
