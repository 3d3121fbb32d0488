// The key handler: decides for each hooked key whether it belongs to transliteration, moves the
// composition (the Latin characters typed since the last break), converts it with the active
// keymap and returns what the key comes to (engine/key_result.h) for its caller to apply. Knows
// no window system: it sees Windows only through the platform seam.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "casual/model.h"
#include "casual/user_dictionary.h"
#include "engine/engine_host.h"
#include "engine/hex_run.h"
#include "engine/hook_records.h"
#include "engine/key_result.h"
#include "engine/keymap_table.h"
#include "engine/keymap_trie.h"
#include "platform/platform.h"

namespace kavolt {

class Transliterator {
 public:
  explicit Transliterator(Platform& platform);

  // The keyboard hook's OnKey handler: called for every key-down and key-up typed anywhere;
  // returns what the key comes to.
  // returns what the key comes to, valid until the next key or candidate taken.
  [[nodiscard]] const KeyResult& OnKeyPressed(TObject& Sender, const TKeyStates& AKeyStates,
                                              const TKeyNames& AKeyNames);
  // The mouse hook's OnMouse handler: a click or the wheel ends the composition.
  void OnMouseEvent(TObject& Sender, TMouseStates AMouseStates);
  // The user took candidate i of the open word with the mouse: as its digit would, if the
  // word's window is still the one in front; otherwise the word is given up.
  [[nodiscard]] const KeyResult& TakeCandidate(std::size_t i);
  // Another window came to the front, with no key to tell (a reminder, a program of its own
  // accord): the composition typed into the window before ends, as the next key would find.
  void WindowInFront(WindowHandle window);

  // Feeds one typed character into the composition.
  void check_continuity(std::u16string_view str);
  // Greedy longest-match conversion of Latin text into output hex groups.
  std::string convert_text(std::u16string_view srctext) const;
  // The same into result, replacing what it held (and reusing its room).
  void ConvertInto(std::u16string_view srctext, HexRun& result) const;
  // Ends the composition, and with it what the next casual word is typed after: the text may
  // have changed or the caret moved.
  void setallnull();

  // Replaces the active keymap; the lookups cover all of it. With a casual-typing model, the
  // letters typed spell words, each shown as the model's best candidate while it grows, and
  // the table types everything else (digits, punctuation).
  // language: the model's language code ("hi"), whose learned words the model is given.
  void MakeActive(kavolt::KeymapTable table,
                  std::shared_ptr<const casual::Model> casual_model = nullptr,
                  std::string language = {});
  // The casual-typing model in use; null when the keymap has none.
  const casual::Model* CasualModel() const { return casual_model_.get(); }
  // The words the user chose among the candidates, by language; the model ranks its own
  // language's first.
  casual::UserDictionaries& UserWords() { return user_words_; }
  // The casual-typing model's language code ("hi"); empty without a model.
  const std::string& CasualLanguage() const { return language_; }
  // Those of the model's language; null when none was chosen in it.
  const casual::UserDictionary* ModelUserWords() const { return user_words_.Find(language_); }
  // A candidate taken that was not the first is learned.
  bool LearnWords = true;
  // The candidates are offered: digits take them and Up and Down move among them. Without, a
  // word shows its best candidate only, and those keys are what they always are.
  bool OfferCandidates = true;
  // The rules that keep transliteration off in some windows; none keeps it off nowhere.
  void SetWindowRules(WindowRules* rules) { window_rules_ = rules; }
  // Transliteration is off in the window in front by a rule, whatever the light says.
  bool OffInFront() const { return off_in_front_; }
  // The focus is in a password field: nothing is transliterated, shown or learned there.
  bool PasswordInFront() const { return password_in_front_; }
  // What accessibility tools are told of the element with the focus in control, as the
  // system's watch reported it once the focus had moved: a password field or not.
  void PasswordFocus(WindowHandle control, bool password);
  // The system's watch reported that control, which the focus moved to, holds no text: what
  // is typed there first starts a text, as a sentence does, unless a word was typed already.
  void EmptyFieldFocus(WindowHandle control);
  // What the tray shows: on, unless the light, a rule or a password field says off.
  bool ShownOn() const { return keymap_on_ && !off_in_front_ && !PasswordInFront(); }
  // The word being typed with a casual-typing model, as its Latin letters; empty when none.
  const std::string& CasualWord() const { return candidates_.typed; }
  // The open casual word's candidates, as the candidate window shows them; none when no word
  // is open.
  const CandidateList& Candidates() const { return candidates_; }
  // How many candidates a word offers at most: one for each of the digits 1 to 5.
  static constexpr std::size_t kCandidateCount = 5;

  // Exact lookup and prefix test over the active entries, through the trie built when the
  // keymap became active (it answers what the table's bisection answers).
  int BinSearch(std::u16string_view SubStr) const { return trie_.Find(SubStr); }
  bool HasInputPrefix(std::u16string_view s) const { return trie_.HasPrefix(s); }

  // The active keymap, its number of entries and its longest Input. Nothing is found until a
  // keymap is made active; until then the conversion tries up to 5 characters at a position.
  const kavolt::KeymapTable& KeymapTable() const { return keymap_; }
  int TableCount() const { return table_count_; }
  int MaxKeyLength() const { return max_key_length_; }

  // The composition: the Latin characters typed since the last break and what they made.
  // Only the engine changes it.
  struct Composition {
    std::u16string cfstr;  // the Latin characters being converted
    std::u16string tsrr;   // the latest typed character; empty after an exact match
    HexRun lastext;        // output that the latest key replaces, until its edit takes it
    HexRun curtext;        // output after the latest key
  };
  const Composition& composition() const { return composition_; }

  // Transliteration is on: the Scroll Lock light, read at every key. Set here only; whoever
  // sets it from outside shows it with KeyResultApplier::ShowKeymapOn.
  bool KeymapOn() const { return keymap_on_; }
  void SetKeymapOn(bool on) { keymap_on_ = on; }
  // The program switched KeymapOn itself and, at tick, sent a Scroll Lock keystroke for the
  // light to follow. Until the light shows KeymapOn, the keys that come before the keystroke
  // has landed read the state the program chose, not the light.
  void LightFlipSent(std::uint32_t tick);
  // Receives the output and gets the focus back after the tray menu: never one of our own
  // windows, nor the shell's, nor null (0 before the first). How it takes erasing and typing is
  // looked up when it becomes the target, and each edit carries it.
  WindowHandle TargetWindow() const { return target_.window; }
  void SetTargetWindow(WindowHandle window);
  // The policies of windows, with the user's rows; none: the shipped ones. The target's policy
  // is looked up again.
  void SetPolicyTable(const WindowPolicyTable* table);
  WindowHandle OwnWindow = 0;
  // "Pause ENPS Mode": typed runs are not wrapped in ENPS's windows. The Pause toggle flips it
  // at every key event while it is on.
  bool PauseEnps = false;

 private:
  // Refreshes PrintableKey and TargetWindow, and ends the composition when another window is in
  // front than the one it was typed into, or the focus moved.
  void werefresh();
  // The character(s) the virtual key types in the current keyboard state; empty for none.
  // The characters in key_characters_, valid until the next key.
  std::u16string_view GetCharFromVirtualKey(std::uint16_t Key);
  std::array<char16_t, 2> key_characters_{};

  // A flip of the light of ours is on its way, and when it was sent: one whose light has not
  // come for a second is taken as lost (the system may refuse an injected key), and the light
  // is read again.
  bool awaiting_light_ = false;
  std::uint32_t light_flip_sent_ = 0;
  static constexpr std::int32_t kLightFlipLostAfterMs = 1000;
  // The light, unless a flip of ours has yet to reach it: then the state the program chose.
  bool ReadKeymapOn(const TKeyStates& key);

  // The key being handled.
  char16_t LastKeyChar = 0;
  TKeyStates LastKeyStates;
  bool PrintableKey = false;

  // The light is on and a keymap is in use: with none, nothing would be typed in place of a
  // withheld key.
  // Nor while one of our own windows is in front: a key typed there is meant for it.
  bool Transliterating() const {
    return keymap_on_ && table_count_ > 0 && !own_window_in_front_ && !off_in_front_ &&
           !PasswordInFront();
  }
  // Remembers for the key's release whether the key being handled is withheld; returns it.
  bool RememberFate(bool withhold);
  // A Win key is held: Windows' own shortcuts.
  bool WinKeyHeld();
  // The helpers below that show something make the key's edit in edit.
  // Adds a letter to the casual word and shows the word's best candidate in place of what it
  // showed.
  void TypeCasualLetter(char16_t letter, EditSlot& edit);
  // A key that acts on the open casual word rather than on the application: Esc, Backspace,
  // and Up and Down among its candidates. Withheld.
  bool IsOpenWordKey(int virtual_key) const;
  void HandleOpenWordKey(int virtual_key, EditSlot& edit);
  // Ranks the casual word's letters and shows the best candidate in place of what the word
  // showed (nothing when it was not showing yet).
  void RankCasualWord(bool showing, EditSlot& edit);
  // Shows candidate i of the open word in place of what it shows.
  void ShowCandidate(std::size_t i, EditSlot& edit);
  // What ends a sentence starts a new one for the next word, and a digit is a number's.
  void NoteWhatComesBefore(char16_t c);
  // The next word is a sentence's first.
  void StartSentence();
  // The open word's letters as the model ranks them (Caps Lock's capitals in small letters).
  std::string_view RankedLetters();
  // The open word shows its letters' names: it is an initial or an abbreviation.
  bool ShowsLetterNames() const;
  // Takes the open word, an initial, and types its full stop.
  void TypeFullStopOfInitial(KeyResult& result);
  // Replaces what the word shows by text (4-hex-digit groups).
  void ShowInPlace(std::string_view text, EditSlot& edit);
  // Ends the open word with what it shows, which the user took: a candidate that was not the
  // first is learned, and comes first the next time. Returns whether the learned words changed.
  bool TakeCasualWord();
  // Ends the composition where the text goes on (a casual word taken, a word begun).
  void EndComposition();
  // The longest n of 1..longest for which text's first n characters are an active Input, and
  // that entry; {0, -1} when there is none.
  std::pair<std::size_t, int> LongestEntryAt(std::u16string_view text, std::size_t longest) const;

  // The key's part of the composition and the output, once werefresh has looked at the key and
  // the window: its edit and whether it learned a word go into result. Returns whether the key
  // is withheld.
  bool HandleKey(KeyResult& result);
  // The edit that replaces the output the latest key changes (lastext) by what it makes
  // (curtext).
  void Show(EditSlot& edit);

  Platform& platform_;
  bool keymap_on_ = true;
  KeyResult result_;                    // of the key being handled
  bool result_has_candidates_ = false;  // result_.candidates holds a list
  // The composition's latest characters and what a shorter match typed, while a key is judged.
  std::u16string candidate_input_;
  HexRun replaced_output_;
  // curtext is what the latest key converted cfstr into, and neither has changed since.
  bool curtext_converts_cfstr_ = false;
  // Where cfstr leads in the trie, known since a key walked it there and nothing else changed
  // cfstr (a keymap made active changes the trie).
  KeymapTrie::Position composition_position_ = KeymapTrie::kOff;
  bool composition_position_known_ = false;
  KeymapTrie::Position CompositionPosition() const;
  // cfstr was changed by other than a key's walk of the trie: neither curtext nor the position
  // follows from it any more.
  void CfstrChangedElsewhere() {
    curtext_converts_cfstr_ = false;
    composition_position_known_ = false;
  }
  void SetCompositionPosition(KeymapTrie::Position at);
  // The composition is str alone, with nothing of the output to replace.
  void StartComposition(std::u16string_view str);
  // Converts cfstr into curtext.
  void ConvertComposition();
  // cfstr's conversion into out: curtext when shown_is_known, which is then left for the key's
  // conversion to fill.
  void ConvertedComposition(bool shown_is_known, HexRun& out);
  // Empties result_ for the next key, keeping its buffers.
  void ClearResult();
  // The open word's candidates, as the result of the key gives them. Most keys open no word:
  // an empty list stays as ClearResult left it.
  void TakeCandidatesIntoResult() {
    if (!candidates_.typed.empty() || !candidates_.words.empty()) {
      result_.candidates = candidates_;
      result_has_candidates_ = true;
    }
  }
  const WindowPolicyTable* policy_table_ = nullptr;
  EditTarget target_;  // wraps_typed_runs as the policy says, before "Pause ENPS Mode"
  kavolt::KeymapTable keymap_;
  int table_count_ = 0;
  int max_key_length_ = 5;
  Composition composition_;
  KeymapTrie trie_;  // over all of keymap_
  std::shared_ptr<const casual::Model> casual_model_;
  CandidateList candidates_;
  casual::UserDictionaries user_words_;
  std::string language_;               // of the casual-typing model
  bool caps_lock_word_ = false;        // a capital of the open word was typed without Shift
  std::string ranked_letters_;         // RankedLetters's room
  casual::SearchState casual_search_;  // of the word being typed
  // The words this program typed just before the word being typed, oldest first, the last two
  // at most; a sentence's start (casual::WordContext::kSentenceStart) after a sentence's end;
  // none when what comes before is not known (a sentence's start in a field that holds no
  // text).
  std::vector<std::string> casual_before_;
  // The window in front when the latest key came: what the composition was typed into.
  WindowHandle composition_window_ = 0;
  bool own_window_in_front_ = false;
  WindowRules* window_rules_ = nullptr;
  bool off_in_front_ = false;
  // The control with the focus when the latest key came, whether it is a password edit control
  // (asked when the focus moved), and the control whose focused element the watch last
  // reported a password field.
  WindowHandle focus_ = 0;
  bool password_edit_in_front_ = false;
  void FocusMovedTo(WindowHandle control);
  // The window in front is the one keys are composed in, the composition and the context
  // ended when it was another.
  void ComposeIn(WindowHandle foreground);
  WindowHandle accessible_password_ = 0;
  // PasswordInFront, told again whenever what it is told from changes: every key asks it.
  bool password_in_front_ = false;
  bool TellPasswordInFront() const {
    return password_edit_in_front_ || (focus_ != 0 && focus_ == accessible_password_);
  }
  // The key being handled is a chord with Ctrl, Alt or a Win key, or one of those keys itself.
  bool chord_ = false;
  // What became of each key's presses: a release is withheld exactly when every press since
  // the key went down was, so that no key is left down, nor a release lost, for Windows.
  enum class KeyFate : std::uint8_t { Up, Withheld, Passed };
  std::array<KeyFate, 256> key_fates_{};
};

}  // namespace kavolt
