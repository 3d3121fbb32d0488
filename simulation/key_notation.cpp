/*
 * Converts between notation text and lists of KeyAction, and writes out the keystrokes the program
 * sends. ParseKeys walks the text, giving plain characters to ActionForChar and brace contents to
 * ParseBraced, which calls itself once a prefix or suffix is cut off. FormatKey goes the other way
 * through the same name tables, so a name added there is both read and written. Parsing failures,
 * bad UTF-8 among them, leave as KeyNotationError.
 */
#include "simulation/key_notation.h"

#include <array>
#include <cstdio>
#include <optional>

#include "engine/hook_records.h"
#include "engine/unicode_keystrokes.h"
#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "simulation/us_layout.h"

namespace kavolt {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint16_t vk;
};

// Names match exactly, case included, so {enter} is not Enter. KeyName returns the first entry
// with a given code, so of two names for one key the earlier would be the one written.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {"Enter", vk::kReturn},
    {"Tab", vk::kTab},
    {"BKSP", vk::kBack},
    {"Esc", vk::kEscape},
    {"Space", vk::kSpace},
    {"Left", vk::kLeft},
    {"Right", vk::kRight},
    {"Up", vk::kUp},
    {"Down", vk::kDown},
    {"Home", vk::kHome},
    {"End", vk::kEnd},
    {"PgUp", vk::kPrior},
    {"PgDn", vk::kNext},
    {"Ins", vk::kInsert},
    {"Del", vk::kDelete},
    {"PrtSc", vk::kSnapshot},
    {"Pause", vk::kPause},
    {"ScrollLock", vk::kScroll},
    {"CapsLock", vk::kCapital},
    {"Shift", vk::kShift},
    {"Ctrl", vk::kControl},
    {"Alt", vk::kMenu},
    {"Win", vk::kLWin},
    {"Apps", 93},
    {"BrowserBack", vk::kBrowserBack},
    {"BrowserForward", vk::kBrowserForward},
});

struct MouseAction {
  std::string_view name;
  KeyAction::Kind kind;
};

constexpr auto kMouseActions = std::to_array<MouseAction>({
    {"Click", KeyAction::Kind::Click},
    {"Wheel", KeyAction::Kind::Wheel},
    {"MouseBack", KeyAction::Kind::MouseBack},
    {"MouseForward", KeyAction::Kind::MouseForward},
});

// Tries the table, then F1 to F24: "F12" builds 1, then 12, and gives kF1 + 11. A lone "F" is too
// short to be a function key and is left for the caller to read as a letter.
std::optional<std::uint16_t> VkForName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.vk;
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
      // Checked at each digit, so a long run of digits stops here before the number can overflow.
      if (number > 24) return std::nullopt;
    }
    if (number >= 1) return static_cast<std::uint16_t>(vk::kF1 + number - 1);
  }
  return std::nullopt;
}

std::string EncodeUtf8(char32_t code) {
  std::string out;
  AppendUtf8(out, code);
  return out;
}

// Moves pos past the character it reads, which ParseKeys needs to advance and ParseBraced needs to
// see whether text is left over. The decoder's error is rethrown as the one type callers of
// ParseKeys expect.
char32_t DecodeNotation(std::string_view text, std::size_t& pos) {
  try {
    return DecodeUtf8(text, pos);
  } catch (const Utf8Error& error) {
    throw KeyNotationError(error.what());
  }
}

KeyAction ActionForChar(char32_t c, std::size_t position) {
  std::optional<UsKey> key;
  // A larger code would be cut to 16 bits by the cast: U+10041 would become U+0041 and pass for
  // "A".
  if (c < 0x10000) key = UsKeyForChar(static_cast<char16_t>(c));
  if (!key) {
    throw KeyNotationError("no key of a US keyboard types \"" + EncodeUtf8(c) + "\" (at byte " +
                           std::to_string(position) + ")");
  }
  KeyAction action;
  action.vk = key->vk;
  action.shift = key->shift;
  return action;
}

// Reads what stands between the braces, in a fixed order: the Injected prefix, modifiers, mouse
// actions, a " down" or " up" suffix, key names, and last a single character. As rest shrinks
// while body stays whole, a difference in their sizes means that modifiers were taken off.
KeyAction ParseBraced(std::string_view body, std::size_t position) {
  auto fail = [&](const std::string& why) {
    return KeyNotationError("{" + std::string(body) + "} at byte " + std::to_string(position) +
                            ": " + why);
  };
  KeyAction action;
  std::string_view rest = body;
  if (constexpr std::string_view kInjected = "Injected "; rest.starts_with(kInjected)) {
    // The inner call gets the remainder as its own body, so {Injected v down} passes the size
    // checks below, which would otherwise take the prefix for a modifier.
    action = ParseBraced(rest.substr(kInjected.size()), position);
    if (action.kind != KeyAction::Kind::Key) throw fail("only keys are injected here");
    action.injected = true;
    return action;
  }
  // Modifiers come first, each followed by "+"; the last part is the key itself.
  for (std::size_t plus = rest.find('+'); plus != std::string_view::npos && plus + 1 < rest.size();
       plus = rest.find('+')) {
    // A "+" in last place is not a separator, so it can be the key: "Ctrl++" yields Ctrl and
    // leaves "+", where the loop ends.
    const std::string_view modifier = rest.substr(0, plus);
    if (modifier == "Shift") {
      action.shift = true;
    } else if (modifier == "Ctrl") {
      action.ctrl = true;
    } else if (modifier == "Alt") {
      action.alt = true;
    } else if (modifier == "Win") {
      action.win = true;
    } else {
      throw fail("unknown modifier \"" + std::string(modifier) + "\"");
    }
    rest = rest.substr(plus + 1);
  }
  if (rest.empty()) throw fail("no key named");
  for (const MouseAction& mouse : kMouseActions) {
    if (rest != mouse.name) continue;
    if (rest.size() != body.size()) throw fail("a mouse action takes no modifiers");
    action.kind = mouse.kind;
    return action;
  }
  // "v down", "Ctrl up": the key alone, pressed or released.
  for (const auto& [suffix, press] : {std::pair{std::string_view(" down"), KeyAction::Press::Down},
                                      std::pair{std::string_view(" up"), KeyAction::Press::Up}}) {
    // Something must remain before the suffix to name the key. The suffix starts with a space and
    // a small letter, so the arrow key "Down" does not match it.
    if (rest.size() <= suffix.size() || !rest.ends_with(suffix)) continue;
    if (rest.size() != body.size())
      throw fail("a key pressed or released alone takes no modifiers");
    action = ParseBraced(rest.substr(0, rest.size() - suffix.size()), position);
    action.shift = false;  // the key alone: Shift is pressed and released as a key of its own
    action.press = press;
    return action;
  }
  if (auto named = VkForName(rest)) {
    action.vk = *named;
    return action;
  }
  std::size_t pos = 0;
  const char32_t c = DecodeNotation(rest, pos);
  // Only a single character may reach this point: "Foo" decodes "F", stops at byte 1 of 3 and is
  // reported as an unknown name.
  if (pos != rest.size()) throw fail("unknown key name \"" + std::string(rest) + "\"");
  const KeyAction typed = ActionForChar(c, position);
  action.vk = typed.vk;
  // Shift counts whether written or needed by the character, so {Ctrl+!} and {Ctrl+Shift+1} give
  // equal actions.
  action.shift = action.shift || typed.shift;
  return action;
}

}  // namespace

std::vector<KeyAction> ParseKeys(std::string_view notation) {
  std::vector<KeyAction> actions;
  std::size_t pos = 0;
  while (pos < notation.size()) {
    // Positions in error messages count bytes from 1, not characters; for a brace group it is the
    // position of the opening brace.
    const std::size_t start = pos + 1;
    if (notation[pos] == '{') {
      // Tested before the search for a closing brace, as "{{" stands alone and has none.
      if (pos + 1 < notation.size() && notation[pos + 1] == '{') {
        actions.push_back(ActionForChar(U'{', start));
        pos += 2;
        continue;
      }
      const std::size_t close = notation.find('}', pos + 1);
      if (close == std::string_view::npos) {
        throw KeyNotationError("unclosed \"{\" at byte " + std::to_string(start));
      }
      actions.push_back(ParseBraced(notation.substr(pos + 1, close - pos - 1), start));
      pos = close + 1;
      continue;
    }
    actions.push_back(ActionForChar(DecodeNotation(notation, pos), start));
  }
  return actions;
}

std::string KeyName(std::uint16_t key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.vk == key && named.vk != vk::kSpace) return std::string(named.name);
  }
  if (key >= vk::kF1 && key < vk::kF1 + 24) {
    std::string name = std::to_string(key - vk::kF1 + 1);
    name.insert(name.begin(), 'F');
    return name;
  }
  // Blanks and control characters fail this range, so they get a name or a number instead of an
  // unreadable character.
  if (char16_t c = UsCharForKey(key, false, false, false, false); c > 32 && c < 127) {
    return std::string(1, static_cast<char>(c));
  }
  if (key == vk::kSpace) return "Space";
  return "VK" + std::to_string(key);
}

std::string FormatKey(const KeyAction& action) {
  // Formats the action as if typed, then adds the prefix inside the braces, supplying them if
  // there are none: "{Left}" becomes "{Injected Left}" and "x" becomes "{Injected x}".
  if (action.injected) {
    KeyAction typed = action;
    typed.injected = false;
    std::string text = FormatKey(typed);
    if (text.starts_with('{') && text != "{{") return "{Injected " + text.substr(1);
    return "{Injected " + text + "}";
  }
  for (const MouseAction& mouse : kMouseActions) {
    if (action.kind == mouse.kind) return "{" + std::string(mouse.name) + "}";
  }
  if (action.press != KeyAction::Press::DownUp) {
    return "{" + KeyName(action.vk) + (action.press == KeyAction::Press::Down ? " down}" : " up}");
  }
  if (!action.ctrl && !action.alt && !action.win) {
    const char16_t c = UsCharForKey(action.vk, action.shift, false, false, false);
    if (c == u'{') return "{{";
    if (c >= 32 && c < 127) return std::string(1, static_cast<char>(c));
  }
  // Modifiers come out in one fixed order, however they were written: {Shift+Ctrl+Left} is parsed
  // and then written as {Ctrl+Shift+Left}.
  std::string text = "{";
  if (action.ctrl) text += "Ctrl+";
  if (action.alt) text += "Alt+";
  if (action.win) text += "Win+";
  // A shifted character key is written as the character it types.
  const char16_t shifted = action.shift ? UsCharForKey(action.vk, true, false, false, false) : 0;
  // Ctrl+Shift+1 is written {Ctrl+!}, and parsing finds Shift again from the "!". Letters keep the
  // word Shift, as in {Ctrl+Shift+v}, because a capital alone is easily overlooked.
  if (shifted > 32 && shifted < 127 && !(action.vk >= 'A' && action.vk <= 'Z')) {
    text += static_cast<char>(shifted);
  } else {
    if (action.shift) text += "Shift+";
    text += KeyName(action.vk);
  }
  return text + "}";
}

std::string FormatKeys(const std::vector<KeyAction>& actions) {
  std::string text;
  for (const KeyAction& action : actions)
    text += FormatKey(action);
  return text;
}

}  // namespace kavolt

namespace kavolt {

std::string FormatKeystroke(const KeyboardInput& input) {
  // The program marks every keystroke it sends as its own.
  const bool keyboard = input.type == kInputKeyboard && input.dwExtraInfo == kOwnKeystroke;
  // The short forms drop the other fields, so every field must hold its expected value first. A
  // character beyond U+FFFF takes two keystrokes, each shown as its own UTF-16 unit.
  if (keyboard && input.wVk == 0 && input.dwFlags == kKeyEventUnicode &&
      input.time == kCharacterTime) {
    char text[16];
    std::snprintf(text, sizeof text, "{U+%04X}", static_cast<unsigned>(input.wScan));
    return text;
  }
  // A press is expected to carry kKeyEventUnicode, not zero flags; a press with dwFlags 0 is
  // written out in full.
  if (keyboard && input.wVk != 0 && input.wScan == 0 && input.time == 0 &&
      (input.dwFlags == kKeyEventUnicode || input.dwFlags == kKeyEventKeyUp)) {
    std::string text = "{";
    text += KeyName(input.wVk);
    text += input.dwFlags == kKeyEventKeyUp ? " up}" : " down}";
    return text;
  }
  char text[96];
  std::snprintf(text, sizeof text, "{type=%u vk=%u scan=0x%X flags=%u time=%u extra=%llu}",
                static_cast<unsigned>(input.type), static_cast<unsigned>(input.wVk),
                static_cast<unsigned>(input.wScan), static_cast<unsigned>(input.dwFlags),
                static_cast<unsigned>(input.time),
                static_cast<unsigned long long>(input.dwExtraInfo));
  return text;
}

std::string FormatKeystrokes(const std::vector<KeyboardInput>& inputs) {
  std::string text;
  for (const KeyboardInput& input : inputs)
    text += FormatKeystroke(input);
  return text;
}

}  // namespace kavolt
