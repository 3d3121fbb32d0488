// Turns the output on screen into the new output: keeps the groups both share at their start,
// erases the rest of the old one and types the rest of the new one. Ordinary windows erase with
// Backspace; four browser window classes erase with Left and Delete, which there take a combining
// sign together with the letter before it, so that letter is typed again.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/engine_host.h"
#include "engine/unicode_keystrokes.h"

namespace kavolt {

// The window kind of any class that is not one of the browser classes.
inline constexpr int kPlainWindowKind = 4;

class EraseAndRetype : public OutputSink {
 public:
  explicit EraseAndRetype(UnicodeKeystrokes& keystrokes);

  // Catches every error while it erases and types (what was sent stays sent) and ends quietly.
  void backNfront(const std::string& la, const std::string& te) override;
  // Erases cc groups from the end of the text in window kind saffa; cutext is the whole old
  // output.
  void bkspc(int cc, int saffa, std::string_view cutext);
  // The index of class in BrowserClasses, or 4.
  int WindowKindOf(std::u16string_view class_name) const;

  // The browser window classes, in the order that gives their window kinds 0 to 3.
  static constexpr std::array<std::u16string_view, 4> kBrowserClasses{
      u"Chrome_XPFrame", u"{1C03B488-D53B-4a81-97F8-754559640193}", u"Chrome_VistaFrame",
      u"Chrome_2003Frame"};
  std::array<std::u16string, 4> BrowserClasses{
      std::u16string(kBrowserClasses[0]), std::u16string(kBrowserClasses[1]),
      std::u16string(kBrowserClasses[2]), std::u16string(kBrowserClasses[3])};

  // The old output still standing during a browser-window erase, one group shorter per pass.
  std::string EraseBuffer;

 private:
  void SendLeftDelete();

  UnicodeKeystrokes& keystrokes_;
};

}  // namespace kavolt
