// Little-endian numbers and length-prefixed texts, as the model files hold them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "casual/model_error.h"

namespace kavolt::casual {

// Records of plain numbers go to and from the file as they lie in memory: every machine we
// build for is little-endian, as the file is, and each record's type is checked to have no
// padding where it is declared.
static_assert(std::endian::native == std::endian::little);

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
  // A count, then the records.
  template <class Record>
  void Records(const std::vector<Record>& records) {
    static_assert(std::is_trivially_copyable_v<Record>);
    U32(static_cast<std::uint32_t>(records.size()));
    if (records.empty()) return;
    out_.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads a stream of a known size, each record straight into its place; throws ModelError at
// anything the bytes do not hold.
class BinaryReader {
 public:
  BinaryReader(std::istream& in, std::uint64_t size) : in_(in), left_(size) {}
  std::uint32_t U32() {
    Need(4, "a number");
    unsigned char bytes[4];
    Take(reinterpret_cast<char*>(bytes), 4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  std::string Text() {
    const std::uint32_t length = U32();
    Need(length, "a text");
    std::string text(length, '\0');
    Take(text.data(), length);
    return text;
  }
  // A count of records of at least record_size bytes each, checked against what is left, so
  // that a damaged count cannot ask for more memory than the file could describe.
  std::uint32_t Count(std::size_t record_size, const char* what) {
    const std::uint32_t count = U32();
    if (static_cast<std::uint64_t>(count) * record_size > left_)
      throw ModelError(std::string("the file ends before its ") + what);
    return count;
  }
  // What Records wrote.
  template <class Record>
  std::vector<Record> Records(const char* what) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::vector<Record> records(Count(sizeof(Record), what));
    Take(reinterpret_cast<char*>(records.data()), records.size() * sizeof(Record));
    return records;
  }
  // Records into place, as many as fit: a part of what Count promised.
  template <class Record>
  void Fill(std::span<Record> records) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Take(reinterpret_cast<char*>(records.data()), records.size_bytes());
  }
  bool Expect(std::string_view text) {
    if (text.size() > left_) return false;
    std::string read(text.size(), '\0');
    Take(read.data(), read.size());
    return read == text;
  }
  bool AtEnd() const { return left_ == 0; }

 private:
  void Need(std::size_t size, const char* what) {
    if (size > left_) throw ModelError(std::string("the file ends inside ") + what);
  }
  void Take(char* to, std::size_t size) {
    if (size == 0) return;
    in_.read(to, static_cast<std::streamsize>(size));
    if (in_.gcount() != static_cast<std::streamsize>(size))
      throw ModelError("the file could not be read to its end");
    left_ -= size;
  }
  std::istream& in_;
  std::uint64_t left_;
};

}  // namespace kavolt::casual
