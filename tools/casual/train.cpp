// kavolt-casual-train: makes a language's casual-typing model from romanizations people typed
// and a lexicon, and measures it on held-out pairs.
//
//   kavolt-casual-train --pairs TRAIN.tsv --lexicon LEXICON.tsv [--out MODEL]
//                       [--order N] [--lexicon-weight W] [--out-of-lexicon LOGP]
//                       [--evaluate DEV.tsv]
//
// TRAIN.tsv and DEV.tsv: "native<TAB>roman<TAB>count" lines; LEXICON.tsv: "word<TAB>count".
// --evaluate prints the share of DEV's rows whose native word comes first, and among the
// first five. Exit status: 0 done, 1 a file could not be read or written, 2 usage.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "casual/model.h"
#include "casual/training.h"

namespace {

using kavolt::casual::Model;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Report(const std::string& path, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems)
    std::cerr << path << ": " << problem << '\n';
}

void Evaluate(const Model& model, const std::vector<kavolt::casual::SpellingPair>& pairs,
              const std::string& dump_path) {
  std::ofstream dump;
  if (!dump_path.empty()) dump.open(dump_path);
  std::size_t top1 = 0;
  std::size_t top5 = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& pair : pairs) {
    const auto candidates = model.Candidates(pair.roman, 5);
    if (dump.is_open()) {
      dump << pair.native << '\t' << pair.roman;
      for (const auto& candidate : candidates)
        dump << '\t' << candidate;
      dump << '\n';
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i] != pair.native) continue;
      if (i == 0) ++top1;
      ++top5;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rows = static_cast<double>(pairs.size());
  std::printf("top-1 %.2f%% top-5 %.2f%% of %zu rows, %.3f ms a word\n", 100.0 * top1 / rows,
              100.0 * top5 / rows, pairs.size(), 1000 * seconds / rows);
}

int Run(int argc, char** argv) {
  std::string pairs_path, lexicon_path, out_path, evaluate_path, model_path, dump_path;
  kavolt::casual::TrainingOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "kavolt-casual-train: " << arg << " wants a value\n";
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--pairs")
      pairs_path = value;
    else if (arg == "--lexicon")
      lexicon_path = value;
    else if (arg == "--out")
      out_path = value;
    else if (arg == "--evaluate")
      evaluate_path = value;
    else if (arg == "--model")
      model_path = value;
    else if (arg == "--dump")
      dump_path = value;
    else if (arg == "--order")
      options.order = std::stoi(value);
    else if (arg == "--lexicon-weight")
      options.weights.lexicon_weight = std::stof(value);
    else if (arg == "--out-of-lexicon")
      options.weights.out_of_lexicon_log_prob = std::stof(value);
    else if (arg == "--lexicon-beam")
      options.weights.lexicon_beam = static_cast<std::uint32_t>(std::stoul(value));
    else if (arg == "--open-beam")
      options.weights.open_beam = static_cast<std::uint32_t>(std::stoul(value));
    else {
      std::cerr << "kavolt-casual-train: unknown option " << arg << '\n';
      return 2;
    }
  }
  if (!model_path.empty()) {
    Model model = Model::FromBytes(ReadFile(model_path));
    model.SetWeights(options.weights);
    std::vector<std::string> problems;
    const auto dev = kavolt::casual::ReadSpellingPairs(ReadFile(evaluate_path), problems);
    Evaluate(model, dev, dump_path);
    return 0;
  }
  if (pairs_path.empty() || lexicon_path.empty() || options.order < 2) {
    std::cerr << "usage: kavolt-casual-train --pairs TRAIN.tsv --lexicon LEXICON.tsv "
                 "[--out MODEL] [--order N] [--evaluate DEV.tsv]\n";
    return 2;
  }
  std::vector<std::string> problems;
  const auto pairs = kavolt::casual::ReadSpellingPairs(ReadFile(pairs_path), problems);
  Report(pairs_path, problems);
  problems.clear();
  const auto lexicon = kavolt::casual::ReadLexicon(ReadFile(lexicon_path), problems);
  Report(lexicon_path, problems);
  const auto start = std::chrono::steady_clock::now();
  const Model model = kavolt::casual::Train(pairs, lexicon, options);
  std::cerr << "trained on " << pairs.size() << " pairs and " << model.WordCount() << " words in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            << " s\n";
  if (!out_path.empty()) {
    const std::string bytes = model.ToBytes();
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::cerr << out_path << ": cannot be written\n";
      return 1;
    }
  }
  if (!evaluate_path.empty()) {
    problems.clear();
    const auto dev = kavolt::casual::ReadSpellingPairs(ReadFile(evaluate_path), problems);
    Report(evaluate_path, problems);
    Evaluate(model, dev, dump_path);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "kavolt-casual-train: " << error.what() << '\n';
    return 1;
  }
}
