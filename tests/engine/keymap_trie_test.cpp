#include "engine/keymap_trie.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/transliterator.h"
#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

// Inputs from a few characters, so that they share prefixes and repeat (duplicate Inputs with
// different outputs are where the bisection's choice shows), with a space, a return and a
// character beyond ASCII among them.
constexpr std::u16string_view kAlphabet = u"abk \r\u0915";

// The length runs from 1 to max_length, so the text is never empty and max_length must not be 0.
std::u16string RandomText(std::mt19937& random, std::size_t max_length) {
  std::u16string text(1 + random() % max_length, u'a');
  for (char16_t& c : text)
    c = kAlphabet[random() % kAlphabet.size()];
  return text;
}

KeymapTable RandomTable(std::mt19937& random) {
  std::vector<KeymapEntry> entries(random() % 24);
  // Outputs count up from 0900, so entries with the same Input still differ and the output tells
  // which one was found.
  int output = 0x0900;
  for (KeymapEntry& entry : entries) {
    entry.input = RandomText(random, 4);
    char group[9];
    std::snprintf(group, sizeof group, "%04X", static_cast<unsigned>(output++ & 0xFFFF));
    entry.output = group;
  }
  return KeymapTable(std::move(entries), u"0439");
}

// The conversion as it reads when every length is looked up in the table, longest first.
std::string ConvertByBisection(const KeymapTable& table, std::u16string_view text, int max) {
  std::string result;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    // If no length matches, n reaches 0 and the character is skipped with no output.
    for (std::size_t n = std::min<std::size_t>(max, text.size() - pos); n >= 1; --n) {
      const std::u16string_view segment = text.substr(pos, n);
      // Reached only at length 1, so a longer Input that starts with a space is tried first.
      if (segment == u" " || segment == u"\r") {
        result += segment == u" " ? "0020" : "000D";
        break;
      }
      if (const int index = table.BinSearch(segment, table.EntryCount()); index != -1) {
        result += table.OutputRow(index);
        // The outer loop adds the last step: a match of 3 at position 2 goes on at 5.
        pos += n - 1;
        break;
      }
    }
  }
  return result;
}

TEST(KeymapTrie, AnswersWhatTheTablesBisectionsAnswer) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 2000; ++round) {
    const KeymapTable table = RandomTable(random);
    const int count = round % 5 == 0 ? static_cast<int>(random() % 30) : table.EntryCount();
    const KeymapTrie trie(table, count);
    for (int query = 0; query < 30; ++query) {
      const std::u16string s = query == 0 ? u"" : RandomText(random, 5);
      ASSERT_EQ(trie.Find(s), table.BinSearch(s, count)) << round;
      ASSERT_EQ(trie.HasPrefix(s), table.HasInputPrefix(s, count)) << round;
      ASSERT_EQ(trie.Look(s).entry, trie.Find(s)) << round;
      ASSERT_EQ(trie.Look(s).prefix, trie.HasPrefix(s)) << round;
      KeymapTrie::Position at = trie.Root();  // a character at a time, as keys come
      for (const char16_t c : s)
        at = trie.Follow(at, std::u16string_view(&c, 1));
      ASSERT_EQ(trie.At(at).entry, trie.Find(s)) << round;
      ASSERT_EQ(trie.At(at).prefix, trie.HasPrefix(s)) << round;
      const std::size_t longest = random() % 6;
      std::pair<std::size_t, int> expected{0, -1};
      for (std::size_t n = std::min(longest, s.size()); n >= 1; --n) {
        if (const int index = table.BinSearch(s.substr(0, n), count); index != -1) {
          expected = {n, index};
          break;
        }
      }
      ASSERT_EQ(trie.LongestAt(s, longest), expected) << round;
    }
  }
}

TEST(KeymapTrie, TheEngineConvertsAsWithBisections) {
  std::mt19937 random(7);
  testing::FakePlatform platform;
  for (int round = 0; round < 500; ++round) {
    Transliterator engine(platform);
    const KeymapTable table = RandomTable(random);
    engine.MakeActive(table);
    for (int query = 0; query < 20; ++query) {
      const std::u16string text = RandomText(random, 9);
      ASSERT_EQ(engine.convert_text(text), ConvertByBisection(table, text, engine.MaxKeyLength()))
          << round;
    }
  }
}

}  // namespace
}  // namespace kavolt
