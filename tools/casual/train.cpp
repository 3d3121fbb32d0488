// kavolt-casual-train: makes a language's casual-typing model from romanizations people typed
// and a lexicon, and measures it on held-out pairs.
//
//   kavolt-casual-train --pairs TRAIN.tsv --lexicon LEXICON.tsv [--context TEXT] [--out MODEL]
//                       [--evaluate DEV.tsv [--tune] [--dump FILE]] [option VALUE...]
//   kavolt-casual-train --model MODEL --evaluate DEV.tsv [--dump FILE] [option VALUE...]
//
// TRAIN.tsv and DEV.tsv: "native<TAB>roman<TAB>count" lines; LEXICON.tsv: "word<TAB>count";
// TEXT: native sentences, one a line, words apart by spaces, whose word trigram ranks the
// candidates by the words typed before them (with --model, it replaces the model's).
// --evaluate prints the share of DEV's rows whose native word comes first, and among the
// first five; --tune first chooses the weights that do best on DEV and keeps them in the
// model, unless the options give any of them; --dump writes each row's candidates. Options:
// --order, --native-order (of the n-grams), --smoothing, --native-smoothing (kneser-ney, the
// default, or witten-bell), --native-weight, --lexicon-weight, --open-native-weight,
// --open-penalty, --silent-weight, --dropped-nasal-weight, --lexicon-beam, --open-beam,
// --context-weight, --also-spelled FROM=TO with --also-spelled-share (each pair spelled with
// FROM also learned with TO, at that share of its count), and the same six ranking
// weights with "text-" before them (--text-native-weight...) for a word after others
// (see Model::Weights; a new model not given them weighs such a word as a word alone). Exit status:
// 0 done, 1 a file could not be read or written, 2 usage.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "casual/model.h"
#include "casual/roman.h"
#include "casual/training.h"

namespace {

using kavolt::casual::Model;
using kavolt::casual::SpellingPair;

// The weights of a ranking, by the option that sets each; with "text-" before it, the option
// sets the weight of a word in text.
struct RankingOption {
  std::string_view name;
  float Model::Ranking::*weight;
};
constexpr RankingOption kRankingOptions[] = {
    {"native-weight", &Model::Ranking::native_weight},
    {"lexicon-weight", &Model::Ranking::lexicon_weight},
    {"open-native-weight", &Model::Ranking::open_native_weight},
    {"open-penalty", &Model::Ranking::open_penalty},
    {"silent-weight", &Model::Ranking::silent_weight},
    {"dropped-nasal-weight", &Model::Ranking::dropped_nasal_weight},
};
// The weights --tune chooses.
constexpr std::string_view kTunedOptions[] = {"native-weight", "lexicon-weight",
                                              "open-native-weight", "open-penalty"};
// The ranking option named so, and whether it is a word's in text; null for any other.
const RankingOption* RankingOptionNamed(std::string_view name, bool& in_text) {
  in_text = name.starts_with("text-");
  if (in_text) name.remove_prefix(5);
  for (const RankingOption& option : kRankingOptions)
    if (option.name == name) return &option;
  return nullptr;
}
Model::Ranking& RankingOf(Model::Weights& weights, bool in_text) {
  return in_text ? weights.text : weights;
}

constexpr const char* kUsage =
    "usage: kavolt-casual-train --pairs TRAIN.tsv --lexicon LEXICON.tsv [--context TEXT]\n"
    "                           [--out MODEL]\n"
    "                           [--evaluate DEV.tsv [--tune] [--dump FILE]] [option VALUE...]\n"
    "       kavolt-casual-train --model MODEL --evaluate DEV.tsv [--dump FILE] [option VALUE...]\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<SpellingPair> ReadPairs(const std::string& path) {
  std::vector<std::string> problems;
  auto pairs = kavolt::casual::ReadSpellingPairs(ReadFile(path), problems);
  for (const std::string& problem : problems)
    std::cerr << path << ": " << problem << '\n';
  return pairs;
}

// One sentence a line, its words apart by single spaces.
std::vector<std::vector<std::string>> ReadSentences(const std::string& path) {
  std::vector<std::vector<std::string>> sentences;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string>& words = sentences.emplace_back();
    std::istringstream split(line);
    std::string word;
    while (split >> word)
      words.push_back(word);
    if (words.empty()) sentences.pop_back();
  }
  return sentences;
}

struct Figures {
  std::size_t top1 = 0;
  std::size_t top5 = 0;
  std::size_t rows = 0;
  double Objective() const { return static_cast<double>(top1 + top5); }
};

// Where the row's word stands among the candidates the weights rank, from 0; 5 for further.
std::size_t Rank(const Model& model, const std::vector<Model::Scored>& scored,
                 const std::string& native) {
  float target = 0;
  bool found = false;
  for (const auto& s : scored)
    if (s.text == native) {
      target = model.Combine(s);
      found = true;
    }
  if (!found) return 5;
  std::size_t better = 0;
  for (const auto& s : scored)
    if (s.text != native &&
        (model.Combine(s) > target || (model.Combine(s) == target && s.text < native)))
      ++better;
  return better;
}

// Tries the weights on a grid, on candidates searched once per row (the search does not
// depend on them), and keeps the best.
void Tune(Model& model, const std::vector<SpellingPair>& pairs) {
  std::vector<std::vector<Model::Scored>> scored;
  scored.reserve(pairs.size());
  std::size_t reachable = 0;
  for (const auto& pair : pairs) {
    scored.push_back(model.Score(pair.roman));
    for (const auto& s : scored.back())
      reachable += s.text == pair.native;
  }
  std::cerr << "the search finds the word for "
            << 100.0 * static_cast<double>(reachable) / static_cast<double>(pairs.size())
            << "% of the rows\n";
  const auto measure = [&](const Model::Weights& w) {
    model.SetWeights(w);
    Figures figures;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::size_t rank = Rank(model, scored[i], pairs[i].native);
      figures.top1 += rank == 0;
      figures.top5 += rank < 5;
    }
    return figures.Objective();
  };
  // A coarse grid first, then coordinate ascent from each of its best few, with steps that
  // halve when nothing improves: the objective has more than one hill, and the grid's best
  // point need not stand on the highest.
  std::vector<std::pair<double, Model::Weights>> grid;
  for (const float native : {-0.5F, 0.0F, 0.5F})
    for (const float lexicon : {0.3F, 0.6F, 0.9F})
      for (const float open_native : {0.0F, 0.5F, 1.0F})
        for (const float penalty : {-16.0F, -8.0F, 0.0F}) {
          Model::Weights trial = model.weights();
          trial.native_weight = native;
          trial.lexicon_weight = lexicon;
          trial.open_native_weight = open_native;
          trial.open_penalty = penalty;
          grid.emplace_back(measure(trial), trial);
        }
  // The grid's order breaks ties, so the same data tunes to the same weights.
  std::stable_sort(grid.begin(), grid.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  const auto climb = [&](double objective, Model::Weights start) {
    float Model::Weights::*const weights[] = {
        &Model::Weights::native_weight, &Model::Weights::lexicon_weight,
        &Model::Weights::open_native_weight, &Model::Weights::open_penalty};
    const float first_steps[] = {0.25F, 0.2F, 0.25F, 4.0F};
    for (int round = 0; round < 4; ++round) {
      for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t p = 0; p < 4; ++p) {
          for (const float direction : {1.0F, -1.0F}) {
            Model::Weights trial = start;
            trial.*weights[p] =
                start.*weights[p] + direction * first_steps[p] / static_cast<float>(1 << round);
            const double trial_objective = measure(trial);
            if (trial_objective > objective) {
              objective = trial_objective;
              start = trial;
              improved = true;
            }
          }
        }
      }
    }
    return std::make_pair(objective, start);
  };
  Model::Weights best = model.weights();
  double best_objective = measure(best);
  constexpr std::size_t kClimbs = 6;
  for (std::size_t i = 0; i < std::min(kClimbs, grid.size()); ++i) {
    const auto [objective, weights] = climb(grid[i].first, grid[i].second);
    if (objective > best_objective) {
      best_objective = objective;
      best = weights;
    }
  }
  model.SetWeights(best);
}

void Evaluate(const Model& model, const std::vector<SpellingPair>& pairs,
              const std::string& dump_path) {
  std::ofstream dump;
  if (!dump_path.empty()) dump.open(dump_path);
  Figures figures;
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> times;
  for (const auto& pair : pairs) {
    const auto word_start = std::chrono::steady_clock::now();
    const auto candidates = model.Candidates(pair.roman, 5);
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - word_start).count());
    if (dump.is_open()) {
      dump << pair.native << '\t' << pair.roman;
      for (const auto& candidate : candidates)
        dump << '\t' << candidate;
      dump << '\n';
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i] != pair.native) continue;
      figures.top1 += i == 0;
      ++figures.top5;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rows = static_cast<double>(pairs.size());
  std::sort(times.begin(), times.end());
  std::printf("median %.3f ms, 99th percentile %.3f ms\n", 1000 * times[times.size() / 2],
              1000 * times[times.size() * 99 / 100]);
  std::printf("top-1 %.2f%% top-5 %.2f%% of %zu rows, %.3f ms a word\n",
              100.0 * static_cast<double>(figures.top1) / rows,
              100.0 * static_cast<double>(figures.top5) / rows, pairs.size(),
              1000 * seconds / rows);
}

int Run(int argc, char** argv) {
  std::map<std::string, std::string> args;
  bool tune = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tune") {
      tune = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0 || i + 1 >= argc) {
      std::cerr << kUsage;
      return 2;
    }
    args[arg.substr(2)] = argv[++i];
  }
  kavolt::casual::TrainingOptions options;
  Model::Weights& w = options.weights;
  for (const auto& [name, value] : args) {
    bool in_text = false;
    if (const RankingOption* option = RankingOptionNamed(name, in_text)) {
      RankingOf(w, in_text).*option->weight = std::stof(value);
      continue;
    }
    if (name == "order")
      options.order = std::stoi(value);
    else if (name == "native-order")
      options.native_order = std::stoi(value);
    else if (name == "smoothing" || name == "native-smoothing") {
      using Smoothing = kavolt::casual::NgramCounter::Smoothing;
      if (value != "witten-bell" && value != "kneser-ney") {
        std::cerr << "kavolt-casual-train: --" << name << ' ' << value
                  << ": not witten-bell or kneser-ney\n";
        return 2;
      }
      (name == "smoothing" ? options.smoothing : options.native_smoothing) =
          value == "kneser-ney" ? Smoothing::kKneserNey : Smoothing::kWittenBell;
    } else if (name == "beam-width")
      w.beam_width = std::stof(value);
    else if (name == "min-spelling-share")
      options.min_spelling_share = std::stod(value);
    else if (name == "native-min-count")
      options.native_min_count = std::stod(value);
    else if (name == "min-silent-share")
      options.min_silent_share = std::stod(value);
    else if (name == "min-pair-likelihood")
      options.min_pair_likelihood = std::stod(value);
    else if (name == "lexicon-beam")
      w.lexicon_beam = static_cast<std::uint32_t>(std::stoul(value));
    else if (name == "open-beam")
      w.open_beam = static_cast<std::uint32_t>(std::stoul(value));
    else if (name == "context-weight")
      w.context_weight = std::stof(value);
    else if (name == "also-spelled") {
      // FROM=TO, both Latin letters
      const std::size_t equals = value.find('=');
      const auto letters = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
      };
      if (equals == std::string::npos || !letters(value.substr(0, equals)) ||
          !letters(value.substr(equals + 1))) {
        std::cerr << "kavolt-casual-train: --also-spelled " << value
                  << ": not FROM=TO, two runs of Latin letters\n";
        return 2;
      }
      options.also_spelled_from = kavolt::casual::LowerLetters(value.substr(0, equals));
      options.also_spelled_to = kavolt::casual::LowerLetters(value.substr(equals + 1));
    } else if (name == "also-spelled-share")
      options.also_spelled_share = std::stod(value);
    else if (name != "pairs" && name != "lexicon" && name != "out" && name != "evaluate" &&
             name != "dump" && name != "model" && name != "context") {
      std::cerr << "kavolt-casual-train: unknown option --" << name << '\n' << kUsage;
      return 2;
    }
  }
  const auto arg = [&](const char* name) {
    const auto found = args.find(name);
    return found == args.end() ? std::string() : found->second;
  };

  Model model;
  if (!arg("model").empty()) {
    std::ifstream in(arg("model"), std::ios::binary);
    if (!in) throw std::runtime_error(arg("model") + ": cannot be opened");
    model = Model::Read(in);
    Model::Weights weights = model.weights();
    for (const auto& [name, value] : args) {
      bool in_text = false;
      if (const RankingOption* option = RankingOptionNamed(name, in_text))
        RankingOf(weights, in_text).*option->weight = RankingOf(w, in_text).*option->weight;
      if (name == "lexicon-beam") weights.lexicon_beam = w.lexicon_beam;
      if (name == "open-beam") weights.open_beam = w.open_beam;
      if (name == "beam-width") weights.beam_width = w.beam_width;
      if (name == "context-weight") weights.context_weight = w.context_weight;
    }
    model.SetWeights(weights);
  } else {
    if (arg("pairs").empty() || arg("lexicon").empty() || options.order < 2) {
      std::cerr << kUsage;
      return 2;
    }
    const auto pairs = ReadPairs(arg("pairs"));
    std::vector<std::string> problems;
    const auto lexicon = kavolt::casual::ReadLexicon(ReadFile(arg("lexicon")), problems);
    for (const std::string& problem : problems)
      std::cerr << arg("lexicon") << ": " << problem << '\n';
    const auto start = std::chrono::steady_clock::now();
    model = kavolt::casual::Train(pairs, lexicon, options);
    std::cerr << "trained on " << pairs.size() << " pairs and " << model.WordCount() << " words in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
  }
  if (!arg("context").empty()) {
    const auto start = std::chrono::steady_clock::now();
    model.SetContext(kavolt::casual::WordContext::Count(ReadSentences(arg("context"))));
    std::cerr << "counted the words of " << arg("context") << ": " << model.Context().size()
              << " records in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
  }
  std::vector<SpellingPair> dev;
  if (!arg("evaluate").empty()) dev = ReadPairs(arg("evaluate"));
  // Word weights given are kept: they were chosen for a reason the tuning's measure does not see.
  const bool weights_given =
      std::any_of(std::begin(kTunedOptions), std::end(kTunedOptions),
                  [&](std::string_view name) { return args.contains(std::string(name)); });
  if (tune && !weights_given && !dev.empty()) Tune(model, dev);
  // Tuned or given, the report names the word weights (tune_sentences.py reads them).
  const Model::Weights& chosen = model.weights();
  std::cerr << "weights: native " << chosen.native_weight << ", lexicon " << chosen.lexicon_weight
            << ", open native " << chosen.open_native_weight << ", open penalty "
            << chosen.open_penalty << '\n';
  if (arg("model").empty()) {
    // A word after others is weighed as a word alone unless sentences chose its own weights.
    Model::Weights weights = model.weights();
    for (const RankingOption& option : kRankingOptions)
      if (!args.contains("text-" + std::string(option.name)))
        weights.text.*option.weight = weights.*option.weight;
    model.SetWeights(weights);
  }
  if (!arg("out").empty()) {
    const std::string bytes = model.ToBytes();
    std::ofstream out(arg("out"), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::cerr << arg("out") << ": cannot be written\n";
      return 1;
    }
  }
  if (!dev.empty()) Evaluate(model, dev, arg("dump"));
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
