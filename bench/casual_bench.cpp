// What casual typing costs: for each language's model, the time to load it, the memory it adds,
// and the time to rank the candidates of each word of the romanized dev sentences (median and
// 99th percentile), as a user's words come: each word searched whole, and at each letter as the
// program searches while the word grows, after the words typed before it.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "casual/model.h"
#include "casual/roman.h"

namespace {

const std::filesystem::path kTop = KAVOLT_SOURCE_DIR;

// The heap in use, which is where a model lives.
double HeapMegabytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// The words of the first sentences as people typed them, letters only.
std::vector<std::string> Words(const std::string& lang, std::size_t count) {
  std::ifstream in(kTop / "tools/casual/data" / lang /
                   (lang + ".romanized.rejoined.dev.roman.txt"));
  std::vector<std::string> words;
  std::string word;
  while (words.size() < count && in >> word) {
    std::string letters;
    for (const char c : word)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters += c;
    if (!letters.empty() && letters.size() <= kavolt::casual::kMaxWordLetters)
      words.push_back(letters);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  // Each load as in a program that never loaded a model: its large parts on fresh pages, not on
  // memory an earlier language's model gave back (a fixed threshold keeps malloc from moving
  // large blocks onto its heap once some were freed).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // The languages named, or all.
  std::vector<std::string> languages(argv + 1, argv + argc);
  if (languages.empty()) languages = {"hi", "bn", "gu", "kn", "ml", "mr", "pa", "ta", "te"};
  // A word searched whole, then a letter as typed.
  std::printf("%-4s %9s %9s %10s %10s %7s %10s %10s\n", "lang", "load ms", "adds MB", "median ms",
              "p99 ms", "words", "letter med", "letter p99");
  int status = 0;
  for (const std::string& language : languages) {
    const char* lang = language.c_str();
    const std::filesystem::path file = kTop / "Data" / (language + ".casual");
    if (!std::filesystem::exists(file)) {
      std::printf("%-4s no model: run ./dev casual-models\n", lang);
      status = 1;
      continue;
    }
    const std::vector<std::string> words = Words(lang, 3000);
    const double before = HeapMegabytes();
    const auto start = std::chrono::steady_clock::now();
    kavolt::casual::Model model;
    try {
      // As the program reads it: in parts, straight into place.
      std::ifstream in(file, std::ios::binary);
      model = kavolt::casual::Model::Read(in);
    } catch (const kavolt::casual::ModelError& error) {
      std::printf("%-4s %s: %s\n", lang, file.c_str(), error.what());
      status = 1;
      continue;
    }
    const double load =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double added = HeapMegabytes() - before;
    std::vector<double> times;
    times.reserve(words.size());
    for (const std::string& word : words) {
      const auto word_start = std::chrono::steady_clock::now();
      const auto candidates = model.Candidates(word, 5);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - word_start)
              .count());
      if (candidates.empty()) continue;
    }
    // As the program ranks them: at every letter, the search going on from the word's letters
    // before it, and the two words typed before it as its context.
    std::vector<double> letter_times;
    std::vector<std::string> typed_before;
    for (const std::string& word : words) {
      kavolt::casual::SearchState search;
      std::vector<std::string> candidates;
      for (std::size_t length = 1; length <= word.size(); ++length) {
        const auto letter_start = std::chrono::steady_clock::now();
        candidates = model.Candidates(std::string_view(word).substr(0, length), 5, nullptr, &search,
                                      typed_before);
        letter_times.push_back(std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - letter_start)
                                   .count());
      }
      if (typed_before.size() >= 2) typed_before.erase(typed_before.begin());
      typed_before.push_back(candidates.empty() ? word : candidates.front());
    }
    std::sort(times.begin(), times.end());
    std::sort(letter_times.begin(), letter_times.end());
    std::printf("%-4s %9.1f %9.1f %10.3f %10.3f %7zu %10.3f %10.3f\n", lang, load, added,
                times[times.size() / 2], times[times.size() * 99 / 100], times.size(),
                letter_times[letter_times.size() / 2],
                letter_times[letter_times.size() * 99 / 100]);
  }
  return status;
}
