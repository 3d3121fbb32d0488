// The key handler: decides for each hooked key whether it belongs to transliteration, moves the
// composition (the Latin characters typed since the last break), converts it with the active
// keymap and hands the old and new output to the output sink. Knows no window system: it sees
// Windows only through the platform seam.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine_host.h"
#include "engine/hook_records.h"
#include "engine/keymap_table.h"
#include "engine/keymap_trie.h"
#include "platform/platform.h"

namespace kavolt {

class Transliterator {
 public:
  Transliterator(Platform& platform, KeyBlocker& hook, TrayIndicators& tray, OutputSink& output);

  // The keyboard hook's OnKey handler: called for every key-down and key-up typed anywhere.
  void OnKeyPressed(TObject& Sender, TKeyStates AKeyStates, TKeyNames AKeyNames);
  // The mouse hook's OnMouse handler: a click or the wheel ends the composition.
  void OnMouseEvent(TObject& Sender, TMouseStates AMouseStates);

  // Refreshes PrintableKey and TargetWindow and tells the hook whether to withhold the key.
  void werefresh();
  // Feeds one typed character into the composition.
  void check_continuity(std::u16string_view str);
  // Greedy longest-match conversion of Latin text into output hex groups.
  std::string convert_text(std::u16string_view srctext) const;
  // Ends the composition.
  void setallnull();
  // The character(s) the virtual key types in the current keyboard state; empty for none.
  std::u16string GetCharFromVirtualKey(std::uint16_t Key);

  // Replaces the active keymap and sets the lookup bounds to cover all of it.
  void MakeActive(kavolt::KeymapTable table);

  // Exact lookup and prefix test over the active entries 1..TableCount: the table's own
  // answers, given by its trie while that covers the same entries.
  int BinSearch(std::u16string_view SubStr) const {
    return TrieCurrent() ? trie_.Find(SubStr) : KeymapTable.BinSearch(SubStr, TableCount);
  }
  bool HasInputPrefix(std::u16string_view s) const {
    return TrieCurrent() ? trie_.HasPrefix(s) : KeymapTable.HasInputPrefix(s, TableCount);
  }

  // The active keymap and the engine's lookup bounds over it. Nothing is found until a keymap
  // is made active; until then the conversion tries up to 5 characters at a position. The
  // table is replaced only through MakeActive.
  kavolt::KeymapTable KeymapTable;
  int TableCount = 0;
  int MaxKeyLength = 5;

  // The composition.
  std::u16string cfstr;  // the Latin characters being converted
  std::u16string tsrr;   // the latest typed character; empty after an exact match
  std::string lastext;   // output that the latest key replaces on screen
  std::string curtext;   // output after the latest key

  bool KeymapOn = true;
  WindowHandle TargetWindow = 0;  // receives the output; never one of our own windows, nor null
  WindowHandle OwnWindow = 0;

  // The key being handled.
  char16_t LastKeyChar = 0;
  TKeyStates LastKeyStates;
  bool PrintableKey = false;

 private:
  // The light is on and a keymap is in use: with none, nothing would be typed in place of a
  // withheld key.
  bool Transliterating() const { return KeymapOn && TableCount > 0; }
  bool TrieCurrent() const { return trie_.EntryCount() == TableCount && TableCount > 0; }
  // The longest n of 1..longest for which text's first n characters are an active Input, and
  // that entry; {0, -1} when there is none.
  std::pair<std::size_t, int> LongestEntryAt(std::u16string_view text, std::size_t longest) const;

  Platform& platform_;
  KeyBlocker& hook_;
  TrayIndicators& tray_;
  OutputSink& output_;
  KeymapTrie trie_;  // over entries 1..EntryCount of KeymapTable
};

}  // namespace kavolt
