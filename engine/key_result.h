// What one key comes to, as a value: the key handler decides it and knows no hook, tray or
// window; its caller applies it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_host.h"
#include "engine/hex_run.h"

namespace kavolt {

// The output on screen that ends in before is to end in after instead (both runs of 4-hex-digit
// groups): the groups they share at their start stay, the rest of before is erased and the rest
// of after typed, the way the target window's policy says when it is sent.
struct OutputEdit {
  HexRun before;
  HexRun after;
  EditTarget target;
  bool operator==(const OutputEdit&) const = default;
};

// The candidates of the casual word being typed, as the candidate window shows them; no words
// while no word is open (the window is closed).
struct CandidateList {
  std::vector<std::string> words;  // best first, UTF-8
  std::string typed;               // the Latin letters typed
  std::size_t highlight = 0;       // the one shown in the text
  bool operator==(const CandidateList&) const = default;
};

// An edit, or none. Its room stays when there is none, so that the key handler's next edit
// reuses the buffers of the one before.
class EditSlot {
 public:
  EditSlot() = default;
  EditSlot(std::nullopt_t) {}  // none, as an optional's is
  EditSlot(OutputEdit edit) : edit_(std::move(edit)), made_(true) {}
  explicit operator bool() const { return made_; }
  const OutputEdit& operator*() const { return edit_; }
  const OutputEdit* operator->() const { return &edit_; }
  // The edit to fill in, its buffers those of the one before.
  OutputEdit& Make() {
    made_ = true;
    return edit_;
  }
  void reset() { made_ = false; }
  bool operator==(const EditSlot& other) const {
    return made_ == other.made_ && (!made_ || edit_ == other.edit_);
  }

 private:
  OutputEdit edit_;
  bool made_ = false;
};

struct KeyResult {
  bool withhold = false;      // the hook keeps the key from the application
  EditSlot edit;              // typed in place of the key; none for no edit
  bool keymap_on = false;     // what the tray's icon and "Toggle (Scoll Lock)" show
  bool pause_enps = false;    // what "Pause ENPS Mode" shows
  CandidateList candidates;   // after the key
  bool learned_word = false;  // the user's learned words changed, to be saved
  bool operator==(const KeyResult&) const = default;
};

// Where the candidates are shown: the candidate window.
class CandidateDisplay {
 public:
  virtual ~CandidateDisplay() = default;
  // Shows the list, or hides it when it has no words. Returns at once: the window is drawn
  // once the hook has returned.
  virtual void ShowCandidates(const CandidateList& list) = 0;
};

// Applies each key's result: the tray first, then the hook's switch, then the edit, then the
// candidates. It reads nothing but the result.
class KeyResultApplier {
 public:
  KeyResultApplier(KeyBlocker& hook, TrayIndicators& tray, OutputSink& output)
      : hook_(hook), tray_(tray), output_(output) {}

  void Apply(const KeyResult& result);
  // The icon and the check mark of the keymap's state: set here only.
  void ShowKeymapOn(bool on);
  // Where the candidates go from now on; none shows them nowhere.
  void SetCandidateDisplay(CandidateDisplay* display) { candidates_ = display; }
  // Shows the list unless it is already shown.
  void ShowCandidates(const CandidateList& list);

 private:
  KeyBlocker& hook_;
  TrayIndicators& tray_;
  OutputSink& output_;
  CandidateDisplay* candidates_ = nullptr;
  CandidateList shown_;
  // What the tray shows, as the applier last set it, once it has set both.
  bool tray_set_ = false;
  bool shown_keymap_on_ = false;
  bool shown_pause_enps_ = false;
};

}  // namespace kavolt
