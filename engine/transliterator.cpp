#include "engine/transliterator.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/break_events.h"
#include "engine/hex.h"
#include "engine/typing_targets.h"
#include "engine/utf.h"
#include "engine/virtual_keys.h"

namespace kavolt {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// What ends a sentence as it is typed (the danda with . or |; Enter, a line): the next casual
// word starts one.
constexpr char16_t kSentenceEnds[] = {u'.', u'?', u'!', u'|', u'\r'};
bool IsSentenceEnd(char16_t c) {
  return std::ranges::find(kSentenceEnds, c) != std::end(kSentenceEnds);
}

// Whether text's last 4-hex-digit groups are the groups of end.
bool EndsWithGroups(std::string_view text, std::string_view end) {
  return end.size() <= text.size() && text.size() % 4 == end.size() % 4 &&
         text.substr(text.size() - end.size()) == end;
}

// to = from, and to += from, for the one character a key adds: the general assignment and
// append cost more than the rest of the step.
void AssignText(std::u16string& to, std::u16string_view from) {
  if (from.size() == 1) {
    to.clear();
    to.push_back(from[0]);
  } else {
    to.assign(from);
  }
}
void AppendText(std::u16string& to, std::u16string_view from) {
  if (from.size() == 1) {
    to.push_back(from[0]);
  } else {
    to.append(from);
  }
}

}  // namespace

Transliterator::Transliterator(Platform& platform) : platform_(platform) {}

void Transliterator::MakeActive(kavolt::KeymapTable table,
                                std::shared_ptr<const casual::Model> casual_model,
                                std::string language) {
  setallnull();
  casual_model_ = std::move(casual_model);
  language_ = std::move(language);
  keymap_ = std::move(table);
  table_count_ = keymap_.EntryCount();
  max_key_length_ = keymap_.MaxInputLength();
  trie_ = KeymapTrie(keymap_, table_count_);
}

const KeyResult& Transliterator::OnKeyPressed(TObject& /*Sender*/, const TKeyStates& AKeyStates,
                                              const TKeyNames& AKeyNames) {
  LastKeyChar = AKeyNames.KeyChar;
  LastKeyStates = AKeyStates;
  ClearResult();

  if (platform_.GetKeyState(vk::kPause) == 1) PauseEnps = !PauseEnps;
  SetKeymapOn(ReadKeymapOn(AKeyStates));

  werefresh();
  // What the tray shows: off where a rule or a password field keeps it off.
  result_.keymap_on = ShownOn();
  result_.pause_enps = PauseEnps;
  bool withhold = false;
  if (AKeyStates.InjectedKey) {
    // Another program's key (a text expander, a password manager, a remap, the on-screen
    // keyboard) may move the caret or type: it reaches the application as it is, and what
    // was typed before can no longer be erased safely.
    setallnull();
  } else {
    withhold = HandleKey(result_);
  }
  result_.withhold = RememberFate(withhold);
  TakeCandidatesIntoResult();
  return result_;
}

void Transliterator::LightFlipSent(std::uint32_t tick) {
  awaiting_light_ = true;
  light_flip_sent_ = tick;
}

bool Transliterator::ReadKeymapOn(const TKeyStates& key) {
  // The Scroll Lock light is the switch; held down counts as off.
  const bool light = platform_.GetKeyState(vk::kScroll) == 1;
  if (!awaiting_light_) return light;
  // Keys typed before the flip reached the system still see the light as it was: a switch
  // made just before them, or two in a row, would otherwise be undone until the next key.
  const auto since_flip = static_cast<std::int32_t>(key.KeyInfo.time - light_flip_sent_);
  if (light != keymap_on_ && since_flip <= kLightFlipLostAfterMs) return keymap_on_;
  awaiting_light_ = false;
  return light;
}

bool Transliterator::HandleKey(KeyResult& result) {
  const int virtual_key = static_cast<int>(LastKeyStates.KeyInfo.vkCode);
  if (!LastKeyStates.KeyDown) {
    // A release is withheld exactly when every press since the key went down was (the open
    // word's keys among them), so that Windows never sees a key left down.
    if (key_fates_[static_cast<std::size_t>(virtual_key) & 0xFF] == KeyFate::Withheld) return true;
    if (!PrintableKey && IsBreakKey(virtual_key)) setallnull();
    return false;
  }
  if (IsOpenWordKey(virtual_key)) {
    HandleOpenWordKey(virtual_key, result.edit);
    return true;
  }
  if (!PrintableKey) {
    // Tab takes the word as it stands, and then moves on.
    if (virtual_key == vk::kTab && !chord_ && !candidates_.typed.empty())
      result.learned_word = TakeCasualWord();
    // A shortcut may undo, paste or switch windows; a dead key's accent goes into the text
    // with the next key. Either way the text may change under the composition.
    if (IsBreakKey(virtual_key) || chord_ || LastKeyStates.DeadKey) setallnull();
    return false;
  }
  if (!Transliterating()) {
    setallnull();  // the key reaches the application as itself, after what was typed
    return false;
  }
  // Enter passes: the hook lets the key itself through, and a lone carriage return types
  // nothing in its place.
  const bool withhold = LastKeyChar != 13;
  const std::u16string_view typed = GetCharFromVirtualKey(static_cast<std::uint16_t>(virtual_key));
  if (typed.empty()) {
    // Nothing would be typed in its place: the key goes to the application as Windows sends it.
    setallnull();
    return false;
  }
  LastKeyChar = typed[0];
  // Backspace translates to character 8, which is not printable, so this only guards a
  // layout that reports it otherwise: no edit history is kept to undo a key.
  if (virtual_key == vk::kBack) return withhold;
  if (casual_model_ && IsAsciiLetter(LastKeyChar)) {
    TypeCasualLetter(LastKeyChar, result.edit);
    return withhold;
  }
  // A digit takes that candidate of an open word; typed alone, it is a digit.
  if (OfferCandidates && !candidates_.typed.empty() && LastKeyChar >= u'1' &&
      static_cast<std::size_t>(LastKeyChar - u'1') < candidates_.words.size()) {
    ShowCandidate(static_cast<std::size_t>(LastKeyChar - u'1'), result.edit);
    result.learned_word = TakeCasualWord();
    return withhold;
  }
  // A word ends at anything else but a letter, and what it shows stays.
  if (!candidates_.typed.empty()) {
    if (LastKeyChar == u'.' && ShowsLetterNames()) {
      TypeFullStopOfInitial(result);
      return withhold;
    }
    result.learned_word = TakeCasualWord();
  }
  // What ends a sentence starts a new one for the next word.
  if (casual_model_) NoteWhatComesBefore(LastKeyChar);
  check_continuity(std::u16string_view(&LastKeyChar, 1));
  ConvertComposition();
  // A lone carriage return types nothing: the hook lets the Enter key itself through.
  if (composition_.curtext != std::string_view("000D")) Show(result.edit);
  return withhold;
}

void Transliterator::Show(EditSlot& slot) {
  EditTarget target = target_;
  target.wraps_typed_runs = target_.wraps_typed_runs && !PauseEnps;
  // Into the buffers of an earlier edit: a key's edit allocates nothing once typing runs.
  OutputEdit& edit = slot.Make();
  edit.before = composition_.lastext;
  edit.after = composition_.curtext;
  edit.target = target;
}

void Transliterator::ClearResult() {
  result_.edit.reset();
  result_.withhold = false;
  result_.keymap_on = false;
  result_.pause_enps = false;
  result_.learned_word = false;
  // Most keys open no word: an empty list is left as it is.
  if (result_has_candidates_) {
    result_.candidates = {};
    result_has_candidates_ = false;
  }
}

void Transliterator::SetTargetWindow(WindowHandle window) {
  if (window == target_.window) return;
  target_.window = window;
  SetPolicyTable(policy_table_);
}

void Transliterator::SetPolicyTable(const WindowPolicyTable* table) {
  policy_table_ = table;
  // Before the first target there is no window to ask: a plain one.
  target_.policy =
      target_.window == 0 ? &kPlainWindow : &PolicyOfWindow(platform_, table, target_.window);
  target_.wraps_typed_runs = target_.policy->wraps_typed_runs;
}

const KeyResult& Transliterator::TakeCandidate(std::size_t i) {
  ClearResult();
  result_.keymap_on = ShownOn();
  result_.pause_enps = PauseEnps;
  // What the word shows can only be erased in the window it was typed into.
  if (platform_.GetForegroundWindow() != composition_window_) setallnull();
  if (i < candidates_.words.size()) {
    ShowCandidate(i, result_.edit);
    result_.learned_word = TakeCasualWord();
  }
  TakeCandidatesIntoResult();
  return result_;
}

void Transliterator::PasswordFocus(WindowHandle control, bool password) {
  // The watch's reports come through a queue, late: one about a control that has lost the
  // focus since is old news, and taken would end the word being typed where the focus is now.
  if (platform_.GetFocusedControl(platform_.GetForegroundWindow()) != control) return;
  // The control the focus moved to, maybe before any key came there.
  FocusMovedTo(control);
  if (password) {
    accessible_password_ = control;
    setallnull();
  } else if (control == accessible_password_) {
    accessible_password_ = 0;
  }
  password_in_front_ = TellPasswordInFront();
}

void Transliterator::ComposeIn(WindowHandle foreground) {
  // What was typed into another window can never be erased here.
  if (foreground == composition_window_) return;
  setallnull();
  composition_window_ = foreground;
  off_in_front_ = window_rules_ != nullptr && window_rules_->KeymapOffIn(foreground);
  // Keys pressed in our own windows (the tray menu's, a message box, the keyboard picture)
  // are theirs: never withheld, and those windows never become the target.
  own_window_in_front_ = IsOwnWindow(platform_, foreground);
}

void Transliterator::EmptyFieldFocus(WindowHandle control) {
  // Old news, as a password report can be, about a control that has lost the focus since.
  const WindowHandle foreground = platform_.GetForegroundWindow();
  if (platform_.GetFocusedControl(foreground) != control) return;
  // Reported before the first key there: that key finds the window and the control known.
  ComposeIn(foreground);
  FocusMovedTo(control);
  if (casual_before_.empty()) StartSentence();
}

void Transliterator::FocusMovedTo(WindowHandle control) {
  if (control == focus_) return;
  setallnull();
  focus_ = control;
  password_edit_in_front_ = platform_.IsPasswordEdit(control);
  password_in_front_ = TellPasswordInFront();
}

void Transliterator::WindowInFront(WindowHandle window) {
  if (window != composition_window_) setallnull();
}

void Transliterator::OnMouseEvent(TObject& /*Sender*/, TMouseStates AMouseStates) {
  if (IsBreakMouseEvent(AMouseStates.ButtonInfo)) setallnull();
}

bool Transliterator::WinKeyHeld() {
  return platform_.GetAsyncKeyState(vk::kLWin) < 0 || platform_.GetAsyncKeyState(vk::kRWin) < 0;
}

void Transliterator::werefresh() {
  const int virtual_key = static_cast<int>(LastKeyStates.KeyInfo.vkCode);
  // A chord is a shortcut for the application or for Windows (Ctrl+Space included, which
  // translates to a space). AltGr holds Ctrl and Alt together.
  chord_ = IsChordModifier(virtual_key) || LastKeyStates.AltDown || LastKeyStates.CtrlDown ||
           WinKeyHeld();
  // A dead key types nothing now: its accent waits in the application for the next key.
  PrintableKey = ((LastKeyChar >= 32 && LastKeyChar <= 126) || LastKeyChar == 13) && !chord_ &&
                 !LastKeyStates.DeadKey;

  const WindowHandle foreground = platform_.GetForegroundWindow();
  ComposeIn(foreground);
  // The caret went elsewhere with the focus; a password field is asked about only then.
  FocusMovedTo(platform_.GetFocusedControl(foreground));
  if (foreground != target_.window && IsTypingTarget(platform_, foreground))
    SetTargetWindow(foreground);
}

bool Transliterator::RememberFate(bool withhold) {
  KeyFate& fate = key_fates_[LastKeyStates.KeyInfo.vkCode & 0xFF];
  if (!LastKeyStates.KeyDown) {
    fate = KeyFate::Up;
  } else if (!withhold) {
    fate = KeyFate::Passed;
  } else if (fate == KeyFate::Up) {
    fate = KeyFate::Withheld;
  }
  return withhold;
}

void Transliterator::check_continuity(std::u16string_view str) {
  // In buffers kept from key to key: a key allocates nothing once typing runs.
  // What the composition shows before the key: the key before converted it already, unless
  // something else has changed the composition since.
  const bool shown_is_known = curtext_converts_cfstr_;
  curtext_converts_cfstr_ = false;
  // Whether cfstr with str after it is an Input or begins one (BinSearch and HasInputPrefix):
  // a step of the trie from where cfstr led.
  const KeymapTrie::Position cand_at = trie_.Follow(CompositionPosition(), str);
  const KeymapTrie::Lookup found = trie_.At(cand_at);
  if (found.entry != -1 || found.prefix) {
    ConvertedComposition(shown_is_known, composition_.lastext);
    AppendText(composition_.cfstr, str);
    SetCompositionPosition(cand_at);
    if (found.entry != -1) {
      composition_.tsrr.clear();
    } else {
      AssignText(composition_.tsrr, str);
    }
    return;
  }
  // With no latest character kept (an exact match took it in), no shorter match's output can
  // be replaced: the composition starts afresh at str.
  if (composition_.tsrr.empty()) {
    StartComposition(str);
    return;
  }
  std::u16string& tail = candidate_input_;
  tail.assign(composition_.tsrr);
  AppendText(tail, str);
  // HasInputPrefix of tail (not empty: tsrr is not).
  const KeymapTrie::Position tail_at = trie_.Follow(trie_.Root(), tail);
  if (tail_at != KeymapTrie::kOff) {
    HexRun& replaced = replaced_output_;
    ConvertInto(composition_.tsrr, replaced);
    // Only the composition's own output may be erased. The latest character's output stands
    // at its end unless a longer match took that character in with the ones before it; then
    // the composition starts afresh instead. That output is curtext: the latest key converted
    // cfstr into it.
    if (EndsWithGroups(composition_.curtext, replaced)) {
      composition_.lastext.swap(replaced);
      composition_.cfstr.swap(tail);
      SetCompositionPosition(tail_at);
      AssignText(composition_.tsrr, str);
      return;
    }
  }
  StartComposition(str);
}

void Transliterator::StartComposition(std::u16string_view str) {
  composition_.lastext.clear();
  AssignText(composition_.tsrr, str);
  AssignText(composition_.cfstr, str);
  SetCompositionPosition(trie_.Follow(trie_.Root(), str));
}

KeymapTrie::Position Transliterator::CompositionPosition() const {
  // The tests and fuzzers hold the kept position to a walk of cfstr.
  assert(!composition_position_known_ ||
         composition_position_ == trie_.Follow(trie_.Root(), composition_.cfstr));
  return composition_position_known_ ? composition_position_
                                     : trie_.Follow(trie_.Root(), composition_.cfstr);
}

void Transliterator::SetCompositionPosition(KeymapTrie::Position at) {
  composition_position_ = at;
  composition_position_known_ = true;
}

void Transliterator::ConvertComposition() {
  HexRun& out = composition_.curtext;
  const std::u16string& cfstr = composition_.cfstr;
  // A composition that is one Input whole converts to its output: the longest match at its
  // start takes it all (no Input is longer than the longest the match tries). A lone space or
  // return is the conversion's own.
  const int whole = composition_position_known_ ? trie_.At(composition_position_).entry : -1;
  if (whole != -1 && !(cfstr.size() == 1 && (cfstr[0] == u' ' || cfstr[0] == u'\r'))) {
    out.assign(keymap_.OutputRow(whole));
    assert(out == convert_text(cfstr));  // the tests and fuzzers hold it to this
  } else {
    ConvertInto(cfstr, out);
  }
  curtext_converts_cfstr_ = true;
}

std::string Transliterator::convert_text(std::u16string_view srctext) const {
  HexRun result;
  ConvertInto(srctext, result);
  return result.str();
}

void Transliterator::ConvertedComposition(bool shown_is_known, HexRun& out) {
  if (shown_is_known) {
    assert(composition_.curtext == convert_text(composition_.cfstr));  // tests and fuzzers hold it
    out.swap(composition_.curtext);
  } else {
    ConvertInto(composition_.cfstr, out);
  }
}

void Transliterator::ConvertInto(std::u16string_view srctext, HexRun& result) const {
  result.clear();
  const std::size_t length = srctext.size();
  std::size_t pos = 0;
  while (pos < length) {
    const std::size_t longest =
        std::min(static_cast<std::size_t>(std::max(max_key_length_, 0)), length - pos);
    if (longest == 0) break;
    const auto [n, index] = LongestEntryAt(srctext.substr(pos), longest);
    // A lone space or return is tested before the table: an entry for one alone is never
    // used, one that begins with it is.
    if (n <= 1 && (srctext[pos] == u' ' || srctext[pos] == u'\r')) {
      result += srctext[pos] == u' ' ? "0020" : "000D";
      ++pos;
    } else if (index != -1) {
      result += keymap_.OutputRow(index);
      pos += n;
    } else {
      ++pos;  // a character no length matches contributes nothing
    }
  }
}

std::pair<std::size_t, int> Transliterator::LongestEntryAt(std::u16string_view text,
                                                           std::size_t longest) const {
  return trie_.LongestAt(text, longest);
}

void Transliterator::TypeCasualLetter(char16_t letter, EditSlot& edit) {
  const bool showing = !candidates_.typed.empty();
  // Punctuation the table was composing ends where a word begins.
  if (!showing) EndComposition();
  // Capitals typed with Caps Lock on are not meant as capitals (an initial or an abbreviation
  // is typed with Shift): the word is ranked as in small letters.
  if (!showing) caps_lock_word_ = false;
  if (letter >= u'A' && letter <= u'Z' && !LastKeyStates.ShiftDown) caps_lock_word_ = true;
  candidates_.typed += static_cast<char>(letter);
  composition_.cfstr += letter;
  CfstrChangedElsewhere();
  composition_.tsrr.clear();
  RankCasualWord(showing, edit);
}

bool Transliterator::IsOpenWordKey(int virtual_key) const {
  if (!Transliterating() || candidates_.typed.empty() || chord_) return false;
  switch (virtual_key) {
    case vk::kEscape:
    case vk::kBack:
      return true;
    case vk::kUp:
    case vk::kDown:
      return OfferCandidates && !candidates_.words.empty();
    default:
      return false;
  }
}

void Transliterator::HandleOpenWordKey(int virtual_key, EditSlot& edit) {
  switch (virtual_key) {
    case vk::kEscape:
      // The Latin letters as typed, and the word is over.
      ShowInPlace(HexGroups(Utf8ToUtf16(candidates_.typed)), edit);
      setallnull();
      return;
    case vk::kBack:
      candidates_.typed.pop_back();
      if (!composition_.cfstr.empty()) composition_.cfstr.pop_back();
      CfstrChangedElsewhere();
      if (!candidates_.typed.empty()) {
        RankCasualWord(true, edit);
        return;
      }
      ShowInPlace({}, edit);
      setallnull();
      return;
    case vk::kUp:
      if (candidates_.highlight > 0) ShowCandidate(candidates_.highlight - 1, edit);
      return;
    case vk::kDown:
      if (candidates_.highlight + 1 < candidates_.words.size())
        ShowCandidate(candidates_.highlight + 1, edit);
      return;
    default:
      return;
  }
}

void Transliterator::RankCasualWord(bool showing, EditSlot& edit) {
  // The word grows a letter at a time: its search goes on from the last one.
  candidates_.words = casual_model_->Candidates(RankedLetters(), kCandidateCount, ModelUserWords(),
                                                &casual_search_, casual_before_);
  candidates_.highlight = 0;
  if (showing) {
    composition_.lastext = composition_.curtext;
  } else {
    composition_.lastext.clear();
  }
  curtext_converts_cfstr_ = false;
  // A word the model cannot spell shows as it was typed.
  composition_.curtext.assign(HexGroups(
      Utf8ToUtf16(candidates_.words.empty() ? candidates_.typed : candidates_.words.front())));
  Show(edit);
}

void Transliterator::TypeFullStopOfInitial(KeyResult& result) {
  // Where after a word the key types a danda ("M.N." is एम.एन.); and the sentence goes on.
  result.learned_word = TakeCasualWord();
  composition_.curtext.assign("002E");
  curtext_converts_cfstr_ = false;
  Show(result.edit);
}

std::string_view Transliterator::RankedLetters() {
  if (!caps_lock_word_) return candidates_.typed;
  ranked_letters_.assign(candidates_.typed);
  for (char& c : ranked_letters_)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  return ranked_letters_;
}

void Transliterator::StartSentence() {
  casual_before_.assign(1, std::string(casual::WordContext::kSentenceStart));
}

void Transliterator::NoteWhatComesBefore(char16_t c) {
  if (IsSentenceEnd(c)) {
    StartSentence();
  } else if (c >= u'0' && c <= u'9') {
    // A number's digits, and what is typed between them, are one word before the next.
    if (casual_before_.empty() || casual_before_.back() != casual::WordContext::kNumber) {
      if (casual_before_.size() >= 2) casual_before_.erase(casual_before_.begin());
      casual_before_.emplace_back(casual::WordContext::kNumber);
    }
  }
}

bool Transliterator::ShowsLetterNames() const {
  return casual_model_ && !caps_lock_word_ && candidates_.highlight < candidates_.words.size() &&
         candidates_.words[candidates_.highlight] ==
             casual_model_->ReadAsLetters(candidates_.typed);
}

void Transliterator::ShowCandidate(std::size_t i, EditSlot& edit) {
  candidates_.highlight = i;
  ShowInPlace(HexGroups(Utf8ToUtf16(candidates_.words[i])), edit);
}

void Transliterator::ShowInPlace(std::string_view text, EditSlot& edit) {
  composition_.lastext.swap(composition_.curtext);
  composition_.curtext.assign(text);
  curtext_converts_cfstr_ = false;
  Show(edit);
}

bool Transliterator::TakeCasualWord() {
  bool learned = false;
  if (LearnWords && candidates_.highlight != 0 &&
      candidates_.highlight < candidates_.words.size()) {
    user_words_.For(language_).Choose(candidates_.typed, candidates_.words[candidates_.highlight]);
    learned = true;
  }
  // What it shows is what the next word comes after.
  std::string shown = candidates_.words.empty()
                          ? std::move(candidates_.typed)
                          : std::move(candidates_.words[candidates_.highlight]);
  EndComposition();
  if (casual_before_.size() >= 2) casual_before_.erase(casual_before_.begin());
  casual_before_.push_back(std::move(shown));
  return learned;
}

void Transliterator::setallnull() {
  EndComposition();
  casual_before_.clear();
}

void Transliterator::EndComposition() {
  candidates_ = {};
  composition_.cfstr.clear();
  CfstrChangedElsewhere();
  composition_.lastext.clear();
  composition_.tsrr.clear();
}

std::u16string_view Transliterator::GetCharFromVirtualKey(std::uint16_t Key) {
  // The hook component has translated the key already (KeyChar), but as the application will
  // see it: after a dead key that did not combine, KeyChar is the waiting accent, while the
  // composition takes the key's own character. Both translations read the same thread's key
  // state in the same callback, so that on every other key they agree
  // (KeyHookTest.TheKeyHandlersCharacterIsTheOneThisComponentGives).
  KeyboardState state;  // filled by the system: 256 bytes not cleared at every key first
  if (!platform_.GetKeyboardState(state)) state.fill(0);
  std::array<char16_t, 2>& chars = key_characters_;
  chars = {};
  const int count = platform_.ToAscii(Key, platform_.MapVirtualKeyW(Key, 0), state, chars, 0);
  if (count == 1 || count == 2) return {chars.data(), static_cast<std::size_t>(count)};
  return {};
}

}  // namespace kavolt
