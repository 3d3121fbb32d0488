// kavolt-type: types text through the engine, as a user at a US keyboard would, into a
// simulated editor, and prints the editor's text.
//
//   kavolt-type [--data DIR] [--settings FILE] [--language LANG --layout LAYOUT | --keymap FILE]
//               [--window-class NAME] [--window-title TEXT] [--keys] [--trace]
//               [--candidates N | --list] [TEXT...]
//
// With TEXT, the arguments are typed one after another, a space between them, into one editor
// and its text printed. Without TEXT, each line of standard input is typed into a fresh editor
// and its text printed on a line of its own; a line that cannot be typed is reported on
// standard error with its number and printed empty, and the rest goes on. --help says what
// each option does. Exit status: 0 done, 1 some lines could not be typed or ranked, 2 usage
// (including a character no key types in TEXT), 3 no usable keymap.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "casual/model.h"
#include "casual/roman.h"
#include "engine/utf.h"
#include "keymaps/casual_digits.h"
#include "keymaps/keymap_chooser.h"
#include "keymaps/keymap_file.h"
#include "keymaps/xml_file.h"
#include "simulation/key_notation.h"
#include "simulation/typing_platform.h"
#include "simulation/typing_rig.h"
#include "simulation/us_layout.h"

namespace kavolt {
namespace {

constexpr int kUsage = 2;
constexpr int kNoKeymap = 3;

constexpr int kSomeLinesFailed = 1;

constexpr const char* kUsageText =
    "usage: kavolt-type [--data DIR] [--settings FILE]\n"
    "                   [--language LANG --layout LAYOUT | --keymap FILE]\n"
    "                   [--window-class NAME] [--window-title TEXT] [--keys] [--trace]\n"
    "                   [--candidates N | --list] [TEXT...]\n";

constexpr const char* kHelpText =
    "Types text through Kavolt Writer's engine, as a user at a US keyboard would, into a\n"
    "simulated editor, and prints the editor's text. With TEXT, the arguments are typed one\n"
    "after another, a space between them; without, each line of standard input is typed into a\n"
    "fresh editor and printed on a line of its own (a line that cannot be typed is reported on\n"
    "standard error and printed empty).\n"
    "\n"
    "  --data DIR           the keymap files (default: Data beside the program, else ./Data)\n"
    "  --settings FILE      the saved choice used without --language (default: Settings.xml\n"
    "                       beside DIR)\n"
    "  --language LANG --layout LAYOUT\n"
    "                       type with that keymap, as chosen in the tray menu (for example\n"
    "                       --language Hindi --layout Casual)\n"
    "  --keymap FILE        type with that keymap file\n"
    "  --window-class NAME  the editor's window class, which decides how text is erased\n"
    "                       (default Edit; Chrome_WidgetWin_1 and the like erase as browsers do)\n"
    "  --window-title TEXT  the editor's window title\n"
    "  --keys               TEXT and the lines are key notation: {Shift}a, {BKSP}, {Ctrl+z}...\n"
    "  --trace              print each key and the keystrokes it sent, on standard error\n"
    "  --candidates N       with a Casual layout: read one romanized word per line and print up\n"
    "                       to N native words for it, best first, tab-separated\n"
    "  --list               print each language and layout that can be typed with, tab-separated\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 done, 1 some lines could not be typed or ranked, 2 usage, 3 no usable "
    "keymap.\n";

// Ends the run with a message on standard error and an exit status.
struct Exit {
  int status;
  std::string message;
};

struct Options {
  std::optional<std::filesystem::path> data, settings, keymap;
  std::optional<std::string> language, layout;
  std::string window_class = "Edit";
  std::string window_title;
  bool keys = false;
  bool trace = false;
  std::optional<int> candidates;
  bool list = false;
  std::vector<std::string> text;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Exit{kUsage, arg + " needs a value\n" + kUsageText};
      return argv[++i];
    };
    if (arg == "--data") {
      options.data = value();
    } else if (arg == "--settings") {
      options.settings = value();
    } else if (arg == "--keymap") {
      options.keymap = value();
    } else if (arg == "--language") {
      options.language = value();
    } else if (arg == "--layout") {
      options.layout = value();
    } else if (arg == "--window-class") {
      options.window_class = value();
    } else if (arg == "--window-title") {
      options.window_title = value();
    } else if (arg == "--keys") {
      options.keys = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--candidates") {
      const std::string count = value();
      int n = 0;
      const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), n);
      if (error != std::errc() || end != count.data() + count.size() || n < 1 || n > 100)
        throw Exit{kUsage, "--candidates wants a count from 1 to 100, not \"" + count + "\"\n" +
                               kUsageText};
      options.candidates = n;
    } else if (arg == "--list") {
      options.list = true;
    } else if (arg == "--help" || arg == "-h") {
      throw Exit{0, std::string(kUsageText) + "\n" + kHelpText};
    } else if (arg == "--") {
      for (++i; i < argc; ++i)
        options.text.emplace_back(argv[i]);
    } else if (arg.starts_with("--")) {
      throw Exit{kUsage, "unknown option " + arg + "\n" + kUsageText};
    } else {
      options.text.push_back(arg);
    }
  }
  if (options.language.has_value() != options.layout.has_value()) {
    throw Exit{kUsage, std::string("--language and --layout go together\n") + kUsageText};
  }
  if ((options.candidates || options.list) && !options.text.empty()) {
    throw Exit{kUsage, std::string("--candidates and --list read no TEXT\n") + kUsageText};
  }
  if (options.candidates && options.list) {
    throw Exit{kUsage, std::string("give --candidates or --list, not both\n") + kUsageText};
  }
  if (options.keymap && options.language) {
    throw Exit{kUsage,
               std::string("give --keymap or --language/--layout, not both\n") + kUsageText};
  }
  return options;
}

std::u16string Utf16Argument(const std::string& text, const char* what) {
  try {
    return Utf8ToUtf16(text);
  } catch (const Utf8Error& error) {
    throw Exit{kUsage, std::string(what) + ": " + error.what()};
  }
}

// Printable ASCII: a US keyboard types every such character with a key, Shift added or not.
bool IsPlainText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Performs the key actions for TEXT: the notation with --keys, else every character as itself.
template <class Perform>
void ForEachAction(const std::string& text, bool notation, Perform perform) {
  try {
    // Printable ASCII, the common case, goes key by key as it is read (a US keyboard types
    // every printable ASCII character); anything else through the notation, which says what no
    // key types.
    if (!notation && IsPlainText(text)) {
      for (char c : text) {
        const UsKey key = UsKeyForChar(static_cast<char16_t>(c)).value();
        perform(KeyAction{KeyAction::Kind::Key, key.vk, key.shift, false, false});
      }
      return;
    }
    std::string escaped;
    for (char c : text) {
      escaped += c;
      if (c == '{' && !notation) escaped += '{';
    }
    for (const KeyAction& action : ParseKeys(escaped))
      perform(action);
  } catch (const KeyNotationError& error) {
    throw Exit{kUsage, error.what()};
  }
}

std::filesystem::path DataFolder(const Options& options) {
  if (options.data) return *options.data;
  const std::filesystem::path beside =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Data";
  return std::filesystem::is_directory(beside) ? beside : std::filesystem::path("Data");
}

class Typist {
 public:
  explicit Typist(const Options& options)
      : options_(options),
        rig_(Utf16Argument(options.window_class, "--window-class"),
             Utf16Argument(options.window_title, "--window-title")) {
    if (options_.trace) {
      // The keystrokes are kept only to be printed.
      rig_.platform.on_send_input = [this](const KeyboardInput& input) {
        sent_.push_back(input);
        rig_.editor.Apply(input);
      };
    }
    ChooseKeymap();
  }

  // Types one text into the editor as it stands.
  void Type(const std::string& text) {
    if (!options_.trace && !options_.keys && IsPlainText(text)) {
      for (char c : text) {
        const UsKey key = UsKeyForChar(static_cast<char16_t>(c)).value();
        rig_.keys.TypeCharacterKey(key.vk, key.shift);
      }
      return;
    }
    ForEachAction(text, options_.keys, [this](const KeyAction& action) {
      sent_.clear();
      rig_.keys.Perform(action);
      if (options_.trace)
        std::cerr << FormatKey(action) << " -> " << FormatKeystrokes(sent_) << '\n';
    });
  }

  // A fresh editor, which the program is told holds no text, as the focus comes to it.
  void NewEditor() {
    rig_.ResetEditor();
    rig_.ReportEditorEmpty();
  }
  // The casual-typing model of the keymap in use; null for any other keymap.
  const casual::Model* Model() const { return rig_.engine.CasualModel(); }
  const casual::UserDictionary* UserWords() { return rig_.engine.ModelUserWords(); }
  std::string Text() const { return Utf16ToUtf8(rig_.editor.text()); }

 private:
  void ChooseKeymap() {
    if (options_.keymap) {
      try {
        LoadedKeymap loaded = LoadKeymapFile(rig_.platform, *options_.keymap);
        UseDigits(loaded, std::nullopt);
        rig_.engine.MakeActive(std::move(loaded.table), std::move(loaded.casual),
                               std::move(loaded.casual_language));
        return;
      } catch (const FileFormatError& error) {
        throw Exit{kNoKeymap, error.what()};
      }
    }
    const std::filesystem::path data = DataFolder(options_);
    const std::filesystem::path settings =
        options_.settings ? *options_.settings : data.parent_path() / "Settings.xml";
    KeymapChooser chooser(rig_.platform, rig_.engine, catalogue_, {data, settings});
    chooser.ReadCatalogue();
    for (const std::string& problem : catalogue_.Problems)
      std::cerr << problem << '\n';
    if (options_.language) {
      const std::u16string language = Utf16Argument(*options_.language, "--language");
      const std::u16string layout = Utf16Argument(*options_.layout, "--layout");
      const std::u16string file = chooser.LayoutFile(language, layout);
      std::optional<KeymapFailure> failure;
      if (file.empty() || (failure = chooser.Choose(file))) {
        throw Exit{kNoKeymap, "no usable keymap for language \"" + *options_.language +
                                  "\" and layout \"" + *options_.layout + "\" in " + data.string() +
                                  (failure ? "\n" + failure->reason : "")};
      }
      return;
    }
    // As at start-up: the saved choice, else the first keymap that loads. Keymaps that failed
    // on the way are worth knowing about.
    for (const KeymapFailure& failure : chooser.RestoreSaved())
      std::cerr << failure.reason << '\n';
    if (chooser.ActiveKeymapFile.empty())
      throw Exit{kNoKeymap, "no usable keymap in " + data.string()};
  }

  const Options& options_;
  TypingRigOn<TypingPlatform> rig_;
  std::vector<KeyboardInput> sent_;
  KeymapCatalogue catalogue_;
};

// Each language and layout of the data folder that loads, one per line.
int List(const Options& options) {
  TypingPlatform platform;
  KeymapCatalogue catalogue;
  const std::filesystem::path data = DataFolder(options);
  catalogue.Read(platform, data);
  for (const std::string& problem : catalogue.Problems)
    std::cerr << problem << '\n';
  int status = 0;
  for (const TKeymapFile& file : catalogue.KeymapFiles) {
    try {
      LoadKeymapFile(platform, data / std::filesystem::path(file.FileName));
      std::cout << Utf16ToUtf8(file.Lang) << '\t' << Utf16ToUtf8(file.Layout) << '\n';
    } catch (const std::exception& error) {
      std::cerr << error.what() << '\n';
      status = kSomeLinesFailed;
    }
  }
  if (catalogue.KeymapFiles.empty()) throw Exit{kNoKeymap, "no keymap in " + data.string()};
  return status;
}

// Up to count candidates for each word read, tab-separated, a line for each line.
int Candidates(Typist& typist, int count) {
  const casual::Model* model = typist.Model();
  if (model == nullptr)
    throw Exit{kNoKeymap, "the keymap in use has no casual-typing model: choose a Casual layout"};
  int status = 0;
  std::string line;
  for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words =
        model->Candidates(line, static_cast<std::size_t>(count), typist.UserWords());
    if (words.empty() && !line.empty()) {
      std::cerr << "line " << number << ": no candidates (a word is 1 to "
                << casual::kMaxWordLetters << " Latin letters)\n";
      status = kSomeLinesFailed;
    }
    for (std::size_t i = 0; i < words.size(); ++i)
      std::cout << (i > 0 ? "\t" : "") << words[i];
    std::cout << '\n';
  }
  std::cout.flush();
  return status;
}

int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.list) return List(options);
  Typist typist(options);
  if (options.candidates) return Candidates(typist, *options.candidates);
  if (!options.text.empty()) {
    typist.NewEditor();
    for (std::size_t i = 0; i < options.text.size(); ++i) {
      if (i > 0) typist.Type(" ");
      typist.Type(options.text[i]);
    }
    std::cout << typist.Text() << '\n';
    return 0;
  }
  int status = 0;
  std::string line;
  for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    typist.NewEditor();
    try {
      typist.Type(line);
      std::cout << typist.Text() << std::endl;  // flushed line by line for pipes
    } catch (const Exit& cannot) {
      // One line that no key types (a zero-width joiner in real text, say) costs that line.
      std::cerr << "line " << number << ": " << cannot.message << '\n';
      std::cout << std::endl;
      status = kSomeLinesFailed;
    }
  }
  return status;
}

}  // namespace
}  // namespace kavolt

int main(int argc, char** argv) {
  // Batch mode reads and writes a line at a time: C stdio's character-at-a-time locking is not
  // needed, and std::endl still flushes each line for pipes.
  std::ios::sync_with_stdio(false);
  try {
    return kavolt::Run(argc, argv);
  } catch (const kavolt::Exit& exit) {
    (exit.status == 0 ? std::cout : std::cerr)
        << (exit.status == 0 ? "" : "kavolt-type: ") << exit.message
        << (exit.message.ends_with('\n') ? "" : "\n");
    return exit.status;
  }
}
