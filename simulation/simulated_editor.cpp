/*
 * Holds a UTF-16 text and a caret, and changes them as keystrokes from the user or the engine
 * arrive. Both kinds of keystroke end in Insert and Erase, which call BeforeChange before they
 * touch the text, so that a run of changes can be logged and taken back as one. While
 * record_erasures is on, origins_ runs parallel to the text, one entry per UTF-16 unit, and must
 * grow and shrink with it at the same index.
 */
#include "simulation/simulated_editor.h"

#include <algorithm>
#include <cstdio>

#include "engine/grapheme.h"
#include "engine/sign_lists.h"
#include "engine/unicode_keystrokes.h"
#include "engine/virtual_keys.h"

namespace kavolt {
namespace {
constexpr std::uint16_t kZeroWidthNonJoiner = 0x200C;
}  // namespace

void SimulatedEditor::SetText(std::u16string text) {
  text_ = std::move(text);
  undo_caret_.reset();
  undo_log_.clear();
  origins_.assign(record_erasures ? text_.size() : 0, kTypedByUser);
  caret_ = text_.size();
}

// MarkUserKey arms this. The first change after it starts a new log and saves the caret; the key's
// later changes return early and join that log, so one Undo takes them all back. A change must
// call this before it moves the caret.
void SimulatedEditor::BeforeChange() {
  if (!undo_pending_) return;
  undo_pending_ = false;
  undo_log_.clear();
  undo_caret_ = caret_;
}

void SimulatedEditor::Undo() {
  if (!undo_caret_) return;
  // Backwards, because each position holds only for the text as it stood at that step. Erasing
  // "ab" at 3 logs a, then b, both at 3; putting back b and then a at 3 gives "ab" again.
  for (auto step = undo_log_.rbegin(); step != undo_log_.rend(); ++step) {
    const auto at = static_cast<std::ptrdiff_t>(step->at);
    if (step->inserted) {
      text_.erase(step->at, 1);
      if (record_erasures) origins_.erase(origins_.begin() + at);
    } else {
      text_.insert(step->at, 1, step->character);
      if (record_erasures) origins_.insert(origins_.begin() + at, step->origin);
    }
  }
  caret_ = *undo_caret_;
  undo_caret_.reset();
  undo_log_.clear();
  open_joiner_.reset();
}

void SimulatedEditor::Paste(std::u16string_view text) {
  for (char16_t c : text)
    Insert(c, kTypedByUser);
}

void SimulatedEditor::Insert(char16_t c, int origin) {
  BeforeChange();
  // Nothing is logged until a marked key has set undo_caret_, nor after Undo has cleared it.
  if (undo_caret_) undo_log_.push_back({true, caret_, c, origin});
  if (record_erasures)
    origins_.insert(origins_.begin() + static_cast<std::ptrdiff_t>(caret_), origin);
  if (caret_ == text_.size()) {  // the common case: typing at the end
    text_.push_back(c);
  } else {
    text_.insert(caret_, 1, c);
  }
  ++caret_;
}

void SimulatedEditor::Erase(std::size_t at, std::size_t count, bool by_engine) {
  // Leaving before BeforeChange lets a Delete at the end of the text keep the earlier undo log.
  if (at >= text_.size()) return;
  BeforeChange();
  count = std::min(count, text_.size() - at);
  for (std::size_t i = at; i < at + count && undo_caret_; ++i)
    undo_log_.push_back({false, at, text_[i], record_erasures ? origins_[i] : kTypedByUser});
  if (record_erasures) {
    for (std::size_t i = at; i < at + count && by_engine; ++i) {
      // Read before the erase below. A letter of origin 3 and its sign of origin 5, taken
      // together, give cluster_origin 3 for both.
      engine_erasures.push_back({text_[i], origins_[i], origins_[at]});
    }
    const auto first = origins_.begin() + static_cast<std::ptrdiff_t>(at);
    origins_.erase(first, first + static_cast<std::ptrdiff_t>(count));
  }
  text_.erase(at, count);
}

bool SimulatedEditor::IsClusterSign(char16_t c) const {
  switch (policy_->signs) {
    case SignsTakenWithLetter::kUnicodeClusters:
      return JoinsClusterBefore(c);
    case SignsTakenWithLetter::kShortList: {
      // This browser's own, shorter rule, which the engine's second sign list describes.
      char group[5];
      // Four hex digits and the terminator fill the five chars exactly; a char16_t never needs
      // more digits.
      std::snprintf(group, sizeof group, "%04X", static_cast<unsigned>(c));
      return vowelhas1(group);
    }
    case SignsTakenWithLetter::kNone:
      break;
  }
  return false;
}

std::size_t SimulatedEditor::ClusterStartBefore(std::size_t at) const {
  if (at == 0) return 0;
  // The unit before the caret is always taken, even a lone sign. For a letter and two signs with
  // the caret at 3, start goes 2, 1, 0.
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
      if (caret_ > 0) {
        BeforeChange();  // with the caret where it stood
        Erase(--caret_, 1, false);
      }
      return;
    // The caret keys step over the same clusters as the engine's keystrokes do.
    case vk::kDelete:
      Erase(caret_, ClusterEndAfter(caret_) - caret_, false);
      return;
    case vk::kLeft:
      caret_ = ClusterStartBefore(caret_);
      return;
    case vk::kRight:
      caret_ = ClusterEndAfter(caret_);
      return;
    case vk::kHome:
      caret_ = 0;
      return;
    case vk::kEnd:
      caret_ = text_.size();
      return;
    case vk::kReturn:
      Insert(u'\n', kTypedByUser);
      return;
    default:
      if (translated >= 32 && translated != 127) Insert(translated, kTypedByUser);
      return;
  }
}

void SimulatedEditor::Apply(const KeyboardInput& input) {
  if (input.type != kInputKeyboard || (input.dwFlags & kKeyEventKeyUp)) return;
  switch (input.wVk) {
    case 0:
      if (policy_->wraps_typed_runs && input.wScan == kZeroWidthNonJoiner && !open_joiner_)
        open_joiner_ = caret_;
      Insert(static_cast<char16_t>(input.wScan), output_origin);
      return;
    case vk::kBack:
      if (open_joiner_) {
        BeforeChange();
        // With "a", the joiner and "bc", the caret is at 4; index 1 goes, the caret drops to 3 and
        // "abc" stays.
        Erase(*open_joiner_, 1, true);
        if (caret_ > *open_joiner_) --caret_;
        open_joiner_.reset();
      } else if (caret_ > 0) {
        BeforeChange();  // with the caret where it stood
        Erase(--caret_, 1, true);
      }
      return;
    case vk::kLeft:
      BeforeChange();  // the engine's Left begins an erase: undo puts the caret back too
      caret_ = ClusterStartBefore(caret_);
      return;
    case vk::kDelete:
      Erase(caret_, ClusterEndAfter(caret_) - caret_, true);
      return;
    default:
      return;
  }
}

}  // namespace kavolt
