/*
 * Models an edit control as a text and a caret, changed by two routes. ApplyTypedKey takes the
 * user's own keys and moves or deletes one UTF-16 unit at a time. Apply takes injected keystrokes,
 * where Left and Delete step over a whole cluster, a character with the signs that follow it, but
 * Backspace removes a single unit.
 */
#include "tests/support/simulated_editor.h"

#include <cstdio>

#include "engine/sign_lists.h"
#include "engine/unicode_keystrokes.h"
#include "engine/virtual_keys.h"

namespace kavolt::testing {
namespace {
constexpr std::uint16_t kZeroWidthNonJoiner = 0x200C;
}  // namespace

void SimulatedEditor::SetText(std::u16string text) {
  text_ = std::move(text);
  caret_ = text_.size();
}

// The sign lists are searched by four-digit hex text, so U+093E is looked up as "093E". Window
// kinds outside 0 to 3 have no clusters, and every step there is one unit.
bool SimulatedEditor::IsClusterSign(char16_t c) const {
  if (window_kind_ < 0 || window_kind_ > 3) return false;
  char group[5];
  std::snprintf(group, sizeof group, "%04X", static_cast<unsigned>(c));
  return window_kind_ == 1 ? vowelhas1(group) : vowelhas(group);
}

std::size_t SimulatedEditor::ClusterStartBefore(std::size_t at) const {
  if (at == 0) return 0;
  std::size_t start = at - 1;
  while (start > 0 && IsClusterSign(text_[start]))
    --start;
  return start;
}

std::size_t SimulatedEditor::ClusterEndAfter(std::size_t at) const {
  if (at >= text_.size()) return at;
  std::size_t end = at + 1;
  while (end < text_.size() && IsClusterSign(text_[end]))
    ++end;
  return end;
}

void SimulatedEditor::ApplyTypedKey(std::uint16_t key, char16_t translated, bool ctrl_or_alt) {
  if (ctrl_or_alt) return;
  switch (key) {
    case vk::kBack:
      if (caret_ > 0) text_.erase(--caret_, 1);
      return;
    case vk::kDelete:
      if (caret_ < text_.size()) text_.erase(caret_, 1);
      return;
    case vk::kLeft:
      if (caret_ > 0) --caret_;
      return;
    case vk::kRight:
      if (caret_ < text_.size()) ++caret_;
      return;
    case vk::kHome:
      caret_ = 0;
      return;
    case vk::kEnd:
      caret_ = text_.size();
      return;
    case vk::kReturn:
      text_.insert(caret_++, 1, u'\n');
      return;
    default:
      if (translated >= 32 && translated != 127) text_.insert(caret_++, 1, translated);
      return;
  }
}

void SimulatedEditor::Apply(const KeyboardInput& input) {
  if (input.type != kInputKeyboard || (input.dwFlags & kKeyEventKeyUp)) return;
  switch (input.wVk) {
    case 0:
      // Only the first joiner is remembered until a Backspace uses it up. With "k", joiner, "a"
      // and the caret at 3, Backspace erases index 1, not the "a", and the caret drops to 2.
      if (enps_ && input.wScan == kZeroWidthNonJoiner && !open_joiner_) open_joiner_ = caret_;
      text_.insert(caret_, 1, static_cast<char16_t>(input.wScan));
      ++caret_;
      return;
    case vk::kBack:
      if (open_joiner_) {
        text_.erase(*open_joiner_, 1);
        if (caret_ > *open_joiner_) --caret_;
        open_joiner_.reset();
      } else if (caret_ > 0) {
        text_.erase(--caret_, 1);
      }
      return;
    case vk::kLeft:
      caret_ = ClusterStartBefore(caret_);
      return;
    case vk::kDelete:
      text_.erase(caret_, ClusterEndAfter(caret_) - caret_);
      return;
    default:
      return;
  }
}

}  // namespace kavolt::testing
