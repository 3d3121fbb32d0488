#include "engine/keymap_table.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/fake_platform.h"

namespace kavolt {
namespace {

using testing::Ascii;

KeymapTable Table(std::vector<KeymapEntry> entries) {
  return KeymapTable(std::move(entries), u"0439");
}

std::vector<std::string> Outputs(const KeymapTable& table) {
  std::vector<std::string> outputs;
  for (int i = 1; i <= table.EntryCount(); ++i)
    outputs.push_back(table.OutputRow(i));
  return outputs;
}

TEST(KeymapTable, SortsByCodeUnitsWithPrefixesFirst) {
  KeymapTable table = Table({{u"kh", "1"},
                             {u"a", "2"},
                             {u"k", "3"},
                             {u"ka", "4"},
                             {u"K", "5"},
                             {u"", "6"},
                             {u"\u00e9", "7"}});
  std::vector<std::string> inputs;
  for (int i = 1; i <= table.EntryCount(); ++i)
    inputs.push_back(Ascii(table.InputRow(i)));
  EXPECT_EQ(inputs, (std::vector<std::string>{"", "K", "a", "k", "ka", "kh", "\\u00E9"}));
  EXPECT_EQ(Outputs(table), (std::vector<std::string>{"6", "5", "2", "3", "4", "1", "7"}));
  EXPECT_EQ(table.MaxInputLength(), 2);
  EXPECT_EQ(table.KeymapLocale(), u"0439");
}

TEST(KeymapTable, DuplicatesEndInThePartitionSortsOrder) {
  // A stable sort would keep a1 before a2; the partition sort's swaps decide instead, and the
  // bisection then returns whichever duplicate it probes first.
  KeymapTable table = Table({{u"b", "b1"}, {u"a", "a1"}, {u"b", "b2"}, {u"a", "a2"}});
  EXPECT_EQ(Outputs(table), (std::vector<std::string>{"a2", "a1", "b1", "b2"}));
  EXPECT_EQ(table.OutputRow(table.BinSearch(u"a", 4)), "a1");
  EXPECT_EQ(table.OutputRow(table.BinSearch(u"b", 4)), "b1");

  KeymapTable three = Table({{u"a", "1"}, {u"a", "2"}, {u"a", "3"}});
  EXPECT_EQ(Outputs(three), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(three.OutputRow(three.BinSearch(u"a", 3)), "2");
}

struct LookupCase {
  const char16_t* text;
  int table_count;
  int found;  // BinSearch's index, or -1
  bool prefix;
};

TEST(KeymapTable, LookupsSeeOnlyWholeInputsCaseAndTheActiveCount) {
  // Sorted: "" A a kh ksh s
  KeymapTable table = Table({{u"kh", "0916"},
                             {u"ksh", "0915094D0937"},
                             {u"s", "0938"},
                             {u"A", "0906"},
                             {u"a", "0905"},
                             {u"", "0000"}});
  const LookupCase
      cases[] =
          {
              {u"kh", 6, 4, true},
              {u"k", 6, -1, true},  // only a beginning: not found, but a prefix
              {u"ks", 6, -1, true},
              {u"kshh", 6, -1, false},
              {u"A", 6, 2, true},
              {u"a", 6, 3, true},
              {u"S", 6, -1, false},  // case matters
              {u"", 6, 1, true},     // the empty Input is found; every Input begins with ""
              {u"x", 6, -1, false},
              {u"s", 5, -1, false},  // entries past the active count are never seen
              {u"kh", 0, -1, false},
              {u"", 0, -1, false},
              {u"kh", 99, 4, true},  // a count beyond the table reads no further than its entries
          };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(Ascii(c.text) + " with count " + std::to_string(c.table_count));
    EXPECT_EQ(table.BinSearch(c.text, c.table_count), c.found);
    EXPECT_EQ(table.HasInputPrefix(c.text, c.table_count), c.prefix);
  }
}

TEST(KeymapTable, EmptyTableFindsNothing) {
  KeymapTable table = Table({});
  EXPECT_EQ(table.EntryCount(), 0);
  EXPECT_EQ(table.MaxInputLength(), 0);
  EXPECT_EQ(table.BinSearch(u"", 0), -1);
  EXPECT_FALSE(table.HasInputPrefix(u"", 0));
}

// The prefix test bisects; it must answer exactly what a walk over every active entry would.
TEST(KeymapTable, PrefixBisectionAgreesWithAWalkOverRandomTables) {
  std::mt19937 random(20261214);
  auto word = [&](std::size_t max_length) {
    std::u16string text(random() % (max_length + 1), u'a');
    for (char16_t& c : text)
      c = static_cast<char16_t>(u'a' + random() % 3);
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<KeymapEntry> entries(random() % 12);
    for (KeymapEntry& entry : entries)
      entry.input = word(3);
    KeymapTable table = Table(entries);
    for (int probe = 0; probe < 20; ++probe) {
      const std::u16string s = word(4);
      const int count = static_cast<int>(random() % (entries.size() + 1));
      bool walked = false;
      for (int i = 1; i <= count; ++i) {
        walked = walked || table.InputRow(i).substr(0, s.size()) == s;
      }
      ASSERT_EQ(table.HasInputPrefix(s, count), walked) << Ascii(s) << " count " << count;
      // And the table stays sorted for the bisection to be sound.
      for (int i = 2; i <= table.EntryCount(); ++i) {
        ASSERT_LE(table.InputRow(i - 1), table.InputRow(i));
      }
    }
  }
}

}  // namespace
}  // namespace kavolt
