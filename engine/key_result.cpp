#include "engine/key_result.h"

namespace kavolt {

void KeyResultApplier::Apply(const KeyResult& result) {
  // The tray hears only of changes: every key event comes here.
  if (!tray_set_ || result.pause_enps != shown_pause_enps_) {
    tray_.SetPauseEnpsChecked(result.pause_enps);
    shown_pause_enps_ = result.pause_enps;
  }
  if (!tray_set_ || result.keymap_on != shown_keymap_on_) ShowKeymapOn(result.keymap_on);
  tray_set_ = true;
  // A running hook reads a new value only through UpdateHook: tell it of changes alone.
  if (result.withhold != hook_.DisableKeyboard()) {
    hook_.SetDisableKeyboard(result.withhold);
    hook_.UpdateHook();
  }
  if (result.edit) output_.backNfront(result.edit->before, result.edit->after, result.edit->target);
  // Most layouts show no candidates: nothing to compare then.
  if (candidates_ != nullptr) ShowCandidates(result.candidates);
}

void KeyResultApplier::ShowCandidates(const CandidateList& list) {
  // Most keys open no word: the window hears only of changes.
  if (candidates_ == nullptr || list == shown_) return;
  shown_ = list;
  candidates_->ShowCandidates(list);
}

void KeyResultApplier::ShowKeymapOn(bool on) {
  tray_.seticon(on ? 1 : 0);
  tray_.SetToggleScrollLockChecked(on);
  shown_keymap_on_ = on;
}

}  // namespace kavolt
