// How much a key costs the engine, and what loading keymaps costs start-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/per_key_stream.h"
#include "keymaps/catalogue.h"
#include "keymaps/keymap_file.h"

namespace kavolt::bench {
namespace {

const std::filesystem::path kTop = KAVOLT_SOURCE_DIR;

// The keymaps are read from the machine's own files.
Files& LocalFiles() {
  // Built on the first call and then shared by the benchmarks that load through it, so its
  // construction is no part of later loads.
  static TypingPlatform files;
  return files;
}

std::vector<KeyEvent> HindiStream() {
  static const std::vector<KeyEvent> events =
      EventsFor(WordListText(kTop / "tests/data/words/hindi.tsv", 500));
  return events;
}

// The Hindi keymap grown to 20,000 entries with made-up Inputs that never match the stream.
KeymapTable LargeKeymap() {
  std::vector<KeymapEntry> entries;
  const LoadedKeymap hindi = LoadKeymapFile(LocalFiles(), kTop / "Data/hindi.xml");
  for (int i = 1; i <= hindi.table.EntryCount(); ++i) {
    entries.push_back({hindi.table.InputRow(i), hindi.table.OutputRow(i)});
  }
  // The seed is fixed and the generator's sequence is laid down by the standard, so each run
  // measures the same table.
  std::mt19937 random(7);
  while (entries.size() < 20000) {
    std::u16string input(1 + random() % 4, u'#');
    // The remainder is taken first, so a character lies between 48 + 64 = 112 and 112 + 39 = 151.
    for (char16_t& c : input)
      c = static_cast<char16_t>(u'0' + random() % 40 + 64);
    entries.push_back({u"%" + input, "0915"});
  }
  return KeymapTable(std::move(entries), u"0439");
}

// The rig, the keymap and the events are made ready before the loop, so only resetting the engine
// and typing the stream are timed.
void TypeStream(benchmark::State& state, KeymapTable keymap) {
  EngineUnderTest rig;
  rig.engine.MakeActive(std::move(keymap));
  const std::vector<KeyEvent> events = HindiStream();
  for (auto _ : state) {
    rig.engine.setallnull();
    rig.Type(events);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * events.size()));
  // Key-downs and key-ups both count as keys here: a character without Shift is two events, so one
  // injected event for it gives 0.5.
  state.counters["keystrokes_per_key"] =
      static_cast<double>(rig.sent) / static_cast<double>(state.iterations() * events.size());
}

void BM_PerKey_ShippedHindi(benchmark::State& state) {
  TypeStream(state, LoadKeymapFile(LocalFiles(), kTop / "Data/hindi.xml").table);
}
BENCHMARK(BM_PerKey_ShippedHindi);

void BM_PerKey_20000Entries(benchmark::State& state) { TypeStream(state, LargeKeymap()); }
BENCHMARK(BM_PerKey_20000Entries);

void BM_LoadLargestShippedKeymap(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(LoadKeymapFile(LocalFiles(), kTop / "Data/hindi.xml"));
}
BENCHMARK(BM_LoadLargestShippedKeymap)->Unit(benchmark::kMillisecond);

void BM_CatalogueScanAndDefaultLoad(benchmark::State& state) {
  TypingPlatform platform;
  for (auto _ : state) {
    // Made anew in each pass, so that every scan fills a fresh catalogue, while the platform is
    // kept.
    KeymapCatalogue catalogue;
    catalogue.Read(platform, kTop / "Data");
    benchmark::DoNotOptimize(LoadKeymapFile(
        LocalFiles(), kTop / "Data" / std::filesystem::path(catalogue.KeymapFiles[0].FileName)));
  }
}
BENCHMARK(BM_CatalogueScanAndDefaultLoad)->Unit(benchmark::kMillisecond);

// A Data folder of a hundred keymaps: the shipped ones, and copies of them under other names.
std::filesystem::path HundredKeymaps() {
  // The library may call a benchmark function several times to settle its iteration count; the
  // static lets the folder be filled only once per process.
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / "kavolt-bench-hundred-keymaps";
    // What an earlier run left must go first: copy_file fails when its target exists.
    std::filesystem::remove_all(made);
    std::filesystem::create_directories(made);
    std::vector<std::filesystem::path> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(kTop / "Data")) {
      if (entry.path().extension() == ".xml") shipped.push_back(entry.path());
    }
    // A directory is listed in no set order; once sorted, the same file gets the same numbers each
    // run.
    std::sort(shipped.begin(), shipped.end());
    for (std::size_t i = 0; i < 100; ++i) {
      // The remainder goes round the shipped files: with 9 of them, keymap-9 is a copy of the
      // first again.
      std::filesystem::copy_file(shipped[i % shipped.size()],
                                 made / ("keymap-" + std::to_string(i) + ".xml"));
    }
    return made;
  }();
  return folder;
}

void BM_CatalogueScan_100Keymaps(benchmark::State& state) {
  TypingPlatform platform;
  const std::filesystem::path folder = HundredKeymaps();
  for (auto _ : state) {
    KeymapCatalogue catalogue;
    catalogue.Read(platform, folder);
    benchmark::DoNotOptimize(catalogue.KeymapFileCount());
  }
}
BENCHMARK(BM_CatalogueScan_100Keymaps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavolt::bench

BENCHMARK_MAIN();
