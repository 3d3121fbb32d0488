// Random key sequences (letters, Shift, Alt, Ctrl and Win chords, Enter, breaks, clicks, undo,
// paste, Alt+Tab, modifiers pressed and released in any order) over a small random keymap,
// typed through the real keyboard hook component into a simulated editor of a random window
// kind that already holds text, beside another program's window. After every action the engine
// must have erased only characters it typed itself since the last break: text that was there
// before, that the user typed or pasted, or that the engine typed before a break, is never
// touched. Once every key is released, no key may be left down for Windows.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/break_events.h"
#include "engine/utf.h"
#include "engine/virtual_keys.h"
#include "simulation/key_notation.h"
#include "tests/support/hooked_typing_rig.h"

using namespace kavolt;
using namespace kavolt::testing;

namespace {

// The fuzzer's bytes, one at a time; zeros once they run out.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  bool Done() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Inputs use few letters so that entries share prefixes; outputs mix letters with the
// combining signs the browser classes erase together with their letter.
constexpr std::u16string_view kInputLetters = u"abcA ";
constexpr std::array<const char*, 8> kOutputGroups = {"0915", "0916", "093F", "0941",
                                                      "0902", "094D", "0901", "0020"};
// Letters come twice as often as the other keys: compositions need runs of them.
constexpr auto kActions = std::to_array<const char*>({
    "a",
    "b",
    "c",
    "A",
    " ",
    "a",
    "b",
    "{Enter}",
    "{Tab}",
    "{BKSP}",
    "{Del}",
    "{Left}",
    "{Right}",
    "{Home}",
    "{End}",
    "{Esc}",
    "{Alt+a}",
    "{Ctrl+b}",
    "{Click}",
    "{Wheel}",
    "{ScrollLock}",
    "{Ctrl+z}",
    "{Ctrl+v}",
    "{Shift+Ins}",
    "{Alt+Tab}",
    "{Win+r}",
    "{MouseBack}",
    "{Ctrl down}",
    "{Ctrl up}",
    "{Alt down}",
    "{Alt up}",
    "{Win down}",
    "{Win up}",
    "{Shift down}",
    "{Shift up}",
    "{a down}",
    "{a up}",
    "{b down}",
    "{b up}",
});

struct Window {
  const char16_t* class_name;
  const char16_t* title;
};
constexpr std::array<Window, 4> kWindows = {{{u"Edit", u""},
                                             {u"Chrome_XPFrame", u""},
                                             {u"{1C03B488-D53B-4a81-97F8-754559640193}", u""},
                                             {u"ThunderRT6FormDC", u"ENPS"}}};

// What surely ends the composition: a mouse button or the wheel, a break key, and every key
// pressed as or with Ctrl, Alt or Win (a shortcut may undo, paste or bring another window in
// front). A release or a letter alone does not.
bool IsBreak(const KeyAction& action, bool shortcut_key_held) {
  if (action.kind != KeyAction::Kind::Key) return true;
  if (IsBreakKey(action.vk)) return true;
  if (action.press == KeyAction::Press::Up) return false;
  return action.ctrl || action.alt || action.win || shortcut_key_held ||
         IsChordModifier(action.vk) || action.vk == vk::kLWin;
}

bool ShortcutKeyHeld(const FakePlatform& platform) {
  for (int key : {vk::kControl, vk::kMenu, vk::kLWin, vk::kRWin}) {
    if (platform.KeyStateByte(static_cast<std::uint16_t>(key)) & 0x80) return true;
  }
  return false;
}

std::string Describe(const std::vector<KeymapEntry>& entries) {
  std::string text;
  for (const KeymapEntry& entry : entries) {
    text += "  " + Utf16ToUtf8(entry.input) + " -> " + entry.output + "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto actions = [] {
    std::vector<KeyAction> parsed;
    for (const char* notation : kActions)
      parsed.push_back(ParseKeys(notation).at(0));
    return parsed;
  }();

  ByteReader bytes(data, size);
  const Window& window = kWindows[bytes.Next() % kWindows.size()];
  std::vector<KeymapEntry> entries(1 + bytes.Next() % 8);
  for (KeymapEntry& entry : entries) {
    for (int n = 1 + bytes.Next() % 3; n > 0; --n)
      entry.input += kInputLetters[bytes.Next() % kInputLetters.size()];
    for (int n = 1 + bytes.Next() % 3; n > 0; --n)
      entry.output += kOutputGroups[bytes.Next() % kOutputGroups.size()];
  }

  HookedTypingRig rig(KeymapTable(entries, u"0439"), window.class_name, window.title);
  SimulatedEditor* editors[] = {&rig.editor, &rig.other_editor, &rig.desktop.shell_editor};
  for (SimulatedEditor* editor : editors) {
    editor->record_erasures = true;  // before the text, whose origins it then keeps
    editor->SetText(u"xy");
  }
  int composition = 0;  // counts the breaks: the origin of what the engine types now
  std::vector<KeyAction> typed;
  auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "%s\nwindow class: %s\nkeymap:\n%skeys: %s\neditor: %s\nother: %s\n",
                 what.c_str(), Utf16ToUtf8(window.class_name).c_str(), Describe(entries).c_str(),
                 FormatKeys(typed).c_str(), Utf16ToUtf8(rig.editor.text()).c_str(),
                 Utf16ToUtf8(rig.other_editor.text()).c_str());
    std::abort();
  };
  while (!bytes.Done()) {
    const KeyAction& action = actions[bytes.Next() % actions.size()];
    typed.push_back(action);
    const bool breaks = IsBreak(action, ShortcutKeyHeld(rig.platform));
    if (breaks) ++composition;
    for (SimulatedEditor* editor : editors)
      editor->output_origin = composition;
    rig.keys.Perform(action);
    for (SimulatedEditor* editor : editors) {
      for (const SimulatedEditor::Erasure& erased : editor->engine_erasures) {
        if (erased.origin == composition) continue;
        // Known and accepted: in the browser classes a combining sign right after the caret (a
        // text that begins with one) joins the cluster of the letter typed before it, and the
        // Left and Delete that erase that letter take the sign too. The engine cannot see text
        // after the caret, and Backspace is what those browsers are not given.
        if (editor->IsClusterSign(erased.character) && erased.cluster_origin == composition) {
          continue;
        }
        char what[96];
        std::snprintf(what, sizeof what, "the engine erased U+%04X, which %s",
                      static_cast<unsigned>(erased.character),
                      erased.origin == SimulatedEditor::kTypedByUser ? "the user typed"
                                                                     : "it typed before a break");
        fail(what);
      }
      editor->engine_erasures.clear();
    }
  }
  // The user lets go of every key still held.
  for (unsigned key = 1; key < 256; ++key) {
    if (key == vk::kShift || key == vk::kControl || key == vk::kMenu) continue;  // generic
    if (rig.platform.KeyStateByte(static_cast<std::uint16_t>(key)) & 0x80)
      rig.keys.KeyUp(static_cast<std::uint16_t>(key));
  }
  if (!rig.desktop.KeysDown().empty()) {
    fail("key " + std::to_string(*rig.desktop.KeysDown().begin()) +
         " is left down for Windows after every key was released");
  }
  return 0;
}
