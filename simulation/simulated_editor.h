// A text box that receives the keystrokes the engine injects, as an application would: a
// UTF-16 text with a caret. Character key-downs insert at the caret, Backspace deletes before
// it, Delete after it, Left moves it; key-ups change nothing. In the browser window classes,
// Left, Right and Delete treat a letter and the combining signs of that window kind's list
// after it as one cluster, as those browsers do, whether the user or the engine presses them.
//
// ENPS's own editor is the reason the engine wraps each typed run in a zero-width non-joiner
// and a Backspace; we model it as that Backspace taking back the joiner that opened the run,
// so the run itself stands. (ENPS is not at hand to measure; this is our assumption.)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/window_policy.h"
#include "platform/platform.h"

namespace kavolt {

class SimulatedEditor {
 public:
  // Who put a character there: the user (typed keys and SetText), or the engine, which marks
  // its characters with output_origin (a tester's count of compositions, say).
  static constexpr int kTypedByUser = -1;
  // A character the engine's keystrokes took out of the text, and the origin of the first
  // character the same keystroke took (a browser's Delete takes a whole cluster).
  struct Erasure {
    char16_t character;
    int origin;
    int cluster_origin;
  };

  // The window's policy says what its Left and Delete take and whether typed runs come wrapped.
  explicit SimulatedEditor(const WindowPolicy& policy = kPlainWindow) : policy_(&policy) {}

  // A keystroke the engine injected.
  void Apply(const KeyboardInput& input);
  // A key the user typed that the hook let through: a character (typed under the key's
  // translation) goes in at the caret, Enter starts a new line, the editing and caret keys do
  // their work, and Ctrl or Alt chords, being shortcuts, change no text.
  void ApplyTypedKey(std::uint16_t vk, char16_t translated, bool ctrl_or_alt);

  // The user pressed a key: the first change from here on is what Undo takes back.
  void MarkUserKey() { undo_pending_ = true; }
  // Ctrl+Z: takes back the latest change that a key made (the user's own, or the engine's
  // keystrokes for a key), as an edit control does; nothing when there is none.
  void Undo();
  // Ctrl+V, Shift+Insert: the text goes in at the caret as the user's.
  void Paste(std::u16string_view text);

  // Puts text in the editor with the caret at its end.
  void SetText(std::u16string text);
  const std::u16string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  // The origin of each character of text().
  const std::vector<int>& origins() const { return origins_; }

  // The origin the engine's characters get from now on.
  int output_origin = 0;
  // While it is on, the editor keeps who typed each character (origins()) and every character
  // the engine's keystrokes erased, oldest first (engine_erasures, which the tester clears).
  // Off, it keeps only the text: typing costs less. Set it before the first text.
  bool record_erasures = false;
  std::vector<Erasure> engine_erasures;

  // A combining sign that the window kind's Left and Delete keep with the letter before it.
  bool IsClusterSign(char16_t c) const;

 private:
  void Insert(char16_t c, int origin);
  void Erase(std::size_t at, std::size_t count, bool by_engine);
  std::size_t ClusterStartBefore(std::size_t at) const;
  std::size_t ClusterEndAfter(std::size_t at) const;

  // What Undo takes back: each character the latest key's changes put in or took out, in
  // order (a log, not a copy of the text: typing costs no more for it).
  struct UndoStep {
    bool inserted;
    std::size_t at;
    char16_t character;
    int origin;
  };
  void BeforeChange();

  const WindowPolicy* policy_;
  bool undo_pending_ = false;
  std::optional<std::size_t> undo_caret_;  // the caret before the changes; none: nothing to undo
  std::vector<UndoStep> undo_log_;
  // Where the joiner that opened the current ENPS run stands, while one is open.
  std::optional<std::size_t> open_joiner_;
  std::u16string text_;
  std::vector<int> origins_;
  std::size_t caret_ = 0;
};

}  // namespace kavolt
