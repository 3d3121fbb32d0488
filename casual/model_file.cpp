// Reading and writing a casual-typing model's file. The file is little-endian, each count a u32
// followed by that many records laid out as they lie in memory (their types are checked to have
// no padding):
//   "KAVOLT-CASUAL\n", u32 version (9)
//   weights: f32 native, f32 lexicon, f32 open native, f32 open penalty, f32 silent, f32 dropped
//            nasal, u32 lexicon beam, u32 open beam, f32 beam width, f32 context, then the first
//            six again for a word in text
//   units: count, then each as u32 length and UTF-8 bytes (unit 0 is the word's start and end)
//   tokens: count, then each as u32 unit and the chunk as u32 length and lower-case letters
//   spelling n-gram, then the unit n-gram: u32 start history, count and histories
//            (f32 log backoff, u32 shorter), count and transitions (u32 history, u32 symbol,
//            f32 log probability, u32 next history), by history and symbol
//   lexicon: u32 words, count and trie nodes (u32 first child, u16 unit, u16 word score),
//            breadth first
//   word context: u32 words counted (high, then low half), u32 vocabulary, count and records
//            (u64 key, u32 count, u32 followers), by key
// and nothing after.
#include <istream>
#include <streambuf>
#include <string>

#include "casual/binary_io.h"
#include "casual/model.h"

namespace kavolt::casual {
namespace {

constexpr std::string_view kMagic = "KAVOLT-CASUAL\n";
constexpr std::uint32_t kVersion = 9;

}  // namespace

std::string Model::ToBytes() const {
  BinaryWriter w;
  w.Raw(kMagic);
  w.U32(kVersion);
  const auto ranking = [&w](const Ranking& r) {
    w.F32(r.native_weight);
    w.F32(r.lexicon_weight);
    w.F32(r.open_native_weight);
    w.F32(r.open_penalty);
    w.F32(r.silent_weight);
    w.F32(r.dropped_nasal_weight);
  };
  ranking(weights_);
  w.U32(weights_.lexicon_beam);
  w.U32(weights_.open_beam);
  w.F32(weights_.beam_width);
  w.F32(weights_.context_weight);
  ranking(weights_.text);
  w.U32(static_cast<std::uint32_t>(units_.size()));
  for (const std::string& unit : units_)
    w.Text(unit);
  w.U32(static_cast<std::uint32_t>(tokens_.size()));
  for (const Token& token : tokens_) {
    w.U32(token.unit);
    w.Text(token.chunk);
  }
  spelling_.Write(w);
  native_.Write(w);
  w.U32(static_cast<std::uint32_t>(lexicon_.WordCount()));
  w.Records(lexicon_.Nodes());
  context_.Write(w);
  return w.Take();
}

namespace {

// Bytes in memory as a stream, uncopied.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string_view bytes) {
    // The buffer is only ever read: the get area wants non-const pointers all the same.
    char* first = const_cast<char*>(bytes.data());
    setg(first, first, first + bytes.size());
  }
};

}  // namespace

Model Model::FromBytes(std::string_view bytes) {
  MemoryBuffer buffer(bytes);
  std::istream in(&buffer);
  BinaryReader r(in, bytes.size());
  return Parse(r);
}

Model Model::Read(std::istream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in || size < 0) throw ModelError("the file cannot be read");
  BinaryReader r(in, static_cast<std::uint64_t>(size));
  return Parse(r);
}

Model Model::Parse(BinaryReader& r) {
  if (!r.Expect(kMagic)) throw ModelError("it is not a casual-typing model");
  const std::uint32_t version = r.U32();
  if (version != kVersion)
    throw ModelError("it is version " + std::to_string(version) + "; this program reads " +
                     std::to_string(kVersion));
  Model model;
  const auto ranking = [&r](Ranking& into) {
    into.native_weight = r.F32();
    into.lexicon_weight = r.F32();
    into.open_native_weight = r.F32();
    into.open_penalty = r.F32();
    into.silent_weight = r.F32();
    into.dropped_nasal_weight = r.F32();
  };
  ranking(model.weights_);
  model.weights_.lexicon_beam = r.U32();
  model.weights_.open_beam = r.U32();
  model.weights_.beam_width = r.F32();
  model.weights_.context_weight = r.F32();
  ranking(model.weights_.text);
  model.units_.resize(r.Count(4, "units"));
  for (std::string& unit : model.units_)
    unit = r.Text();
  model.tokens_.resize(r.Count(8, "tokens"));
  for (Token& token : model.tokens_) {
    token.unit = r.U32();
    token.chunk = r.Text();
  }
  model.spelling_ = BackoffNgram::Read(r, static_cast<std::uint32_t>(model.tokens_.size()));
  model.native_ = BackoffNgram::Read(r, static_cast<std::uint32_t>(model.units_.size() + 1));
  const std::uint32_t word_count = r.U32();
  model.lexicon_ = LexiconTrie(r.Records<LexiconTrie::Node>("lexicon"), word_count);
  model.context_ = WordContext::Read(r);
  if (!r.AtEnd()) throw ModelError("the file goes on after the model");
  model.Validate();
  model.BuildLookups();
  return model;
}

}  // namespace kavolt::casual
