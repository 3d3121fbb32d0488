// Keys in, text out: the key handler, the keystrokes and the erase-and-retype together, typing
// into a simulated editor of every window kind.
#include <gtest/gtest.h>

#include "engine/virtual_keys.h"
#include "tests/support/hooked_typing_rig.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::Ascii;
using testing::TypingRig;

// Consonants, vowel signs and a conjunct, with entries that restart on a sign.
KeymapTable SignKeymap() {
  return KeymapTable({{u"k", "0915"},
                      {u"kh", "0916"},
                      {u"ksh", "0915094D0937"},
                      {u"s", "0938"},
                      {u"sa", "0938"},
                      {u"a", "0905"},
                      {u"ki", "0915093F"},
                      {u"kii", "09150940"},
                      {u"ku", "09150941"},
                      {u"kuu", "09150942"},
                      {u"M", "0902"},
                      {u"M.", "0901"},
                      {u"kM", "09150902"},
                      {u"kuM", "091509410902"},
                      {u"kuM.", "091509410901"}},
                     u"0439");
}

struct Window {
  const char* name;
  const char16_t* window_class;
  const char16_t* title;
};

constexpr Window kWindows[] = {
    {"plain", u"Edit", u""},
    {"Chrome_XPFrame", u"Chrome_XPFrame", u""},
    {"browser GUID", u"{1C03B488-D53B-4a81-97F8-754559640193}", u""},
    {"Chrome_VistaFrame", u"Chrome_VistaFrame", u""},
    {"Chrome_2003Frame", u"Chrome_2003Frame", u""},
    {"ENPS", u"ThunderRT6FormDC", u"ENPS"},
};

struct WordCase {
  const char* keys;
  const char16_t* text;
};

constexpr WordCase kWords[] = {
    {"k", u"\u0915"},
    {"kh", u"\u0916"},
    {"ksh", u"\u0915\u094D\u0937"},
    {"ksa", u"\u0915\u0938"},
    {"kha", u"\u0916\u0905"},
    {"kii", u"\u0915\u0940"},
    {"kuu", u"\u0915\u0942"},
    {"kiik", u"\u0915\u0940\u0915"},
    {"ku ki", u"\u0915\u0941 \u0915\u093F"},
    {"kM", u"\u0915\u0902"},
    {"kuM.", u"\u0915\u0941\u0901"},
    {"qkx", u"\u0915"},  // keys without entries type nothing
    // keys the engine leaves alone reach the editor as themselves
    {"k{Left}h", u"\u0915"},
    {"k{Left}k", u"\u0915\u0915"},
    {"k{Enter}k", u"\u0915\n\u0915"},
    {"kh{BKSP}k", u"\u0915"},
    {"k{Ctrl+a}{Alt+x}", u"\u0915"},
};

TEST(Typing, WordsComeOutRightInEveryWindowKind) {
  for (const Window& window : kWindows) {
    for (const WordCase& word : kWords) {
      SCOPED_TRACE(std::string(word.keys) + " in " + window.name);
      TypingRig rig(SignKeymap(), window.window_class, window.title);
      EXPECT_EQ(Ascii(rig.Type(word.keys)), Ascii(word.text));
    }
  }
}

// A known limit, shown here as it is (README, "Known limits"): in the browser classes whose sign
// list holds the sign (the Chrome ones hold U+093F; the other browser class's shorter list does
// not), the engine erases its letter with Left and Delete, which take a whole cluster, so a
// combining sign at the start of the text after the caret goes with the letter it joined. The
// engine cannot see text after the caret. Other windows erase with Backspace and keep it.
TEST(Typing, KnownLimitABrowserTakesTheCombiningSignAfterTheCaretWithTheLetter) {
  for (const Window& window : kWindows) {
    SCOPED_TRACE(window.name);
    TypingRig rig(SignKeymap(), window.window_class, window.title);
    rig.editor.SetText(u"\u093F");  // text after the caret that begins with a vowel sign
    const bool browser = std::u16string_view(window.window_class).find(u"Chrome") == 0;
    EXPECT_EQ(Ascii(rig.Type("{Home}kh")), Ascii(browser ? u"\u0916" : u"\u0916\u093F"));
  }
}

// The same words from the raw records of a low-level hook, through the real keyboard hook
// component and the fake Bus.dll, whose withholding the engine decides.
TEST(Typing, WordsComeOutRightThroughTheRealHookComponent) {
  for (const Window& window : kWindows) {
    for (const WordCase& word : kWords) {
      SCOPED_TRACE(std::string(word.keys) + " in " + window.name);
      testing::HookedTypingRig rig(SignKeymap(), window.window_class, window.title);
      EXPECT_EQ(Ascii(rig.Type(word.keys)), Ascii(word.text));
      EXPECT_TRUE(rig.errors.errors.empty());
    }
  }
}

TEST(Typing, TextAlreadyInTheEditorIsNeverTouched) {
  const char16_t* before[] = {u"abc ", u"\u0915", u"\u0915\u093F", u"x\u0902"};
  const char* sequences[] = {"kii", "kuu", "ksh",  "ksa",        "kha", "M",
                             "kM",  "M.",  "kuM.", "k{Click}ii", "qq"};
  for (const Window& window : kWindows) {
    for (const char16_t* existing : before) {
      for (const char* keys : sequences) {
        SCOPED_TRACE(std::string(keys) + " after " + Ascii(existing) + " in " + window.name);
        TypingRig rig(SignKeymap(), window.window_class, window.title);
        rig.editor.SetText(existing);
        const std::u16string text = rig.Type(keys);
        EXPECT_EQ(Ascii(text.substr(0, std::u16string(existing).size())), Ascii(existing));
      }
    }
  }
}

// A composition that restarts on its latest character erases that character's output only
// when it stands at the composition's end. Here "bb" took two b's into one shorter letter, so
// the output of the latest "b" alone is not on screen: erasing it used to take text from
// before the composition, the user's own among it.
TEST(Typing, RestartingOnTheLatestCharacterErasesOnlyTheCompositionsOwnOutput) {
  const KeymapTable keymap({{u"c", "0917"},
                            {u"cbx", "0918"},  // so that "cb" goes on
                            {u"b", "0915093F"},
                            {u"bb", "0916"}},
                           u"0439");
  for (const Window& window : kWindows) {
    SCOPED_TRACE(window.name);
    TypingRig rig(keymap, window.window_class, window.title);
    rig.editor.SetText(u"xy");
    EXPECT_EQ(Ascii(rig.Type("cbbbb")), Ascii(u"xy\u0917\u0916\u0916"));
  }
}

TEST(Typing, WithScrollLockOffLatinTextPassesThrough) {
  TypingRig rig(SignKeymap());
  rig.Type("k");
  rig.platform.SetToggled(vk::kScroll, false);
  EXPECT_EQ(Ascii(rig.Type("Kha 1!")), Ascii(u"\u0915Kha 1!"));
}

TEST(Typing, PausedEnpsModeTypesPlainlyIntoAnEnpsWindow) {
  TypingRig rig(SignKeymap(), u"ThunderRT6FormDC", u"ENPS");
  rig.tray.pause_enps = true;
  rig.Type("kh");
  EXPECT_EQ(rig.platform.sent().size(), 4u);  // k, then one Backspace pair and kh
  EXPECT_EQ(Ascii(rig.editor.text()), Ascii(u"\u0916"));
}

}  // namespace
}  // namespace kavolt
