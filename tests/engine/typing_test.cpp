// Keys in, text out: the key handler, the keystrokes and the erase-and-retype together, typing
// into a simulated editor of every window policy. The plain cases are data, typed by
// tests/engine/engine_cases_test.cpp; these are the ones that need more than keys and text.
#include <gtest/gtest.h>

#include "engine/virtual_keys.h"
#include "tests/support/engine_cases.h"
#include "tests/support/typing_rig.h"

namespace kavolt {
namespace {

using testing::Ascii;
using testing::TypingRig;

// Consonants, vowel signs and a conjunct, with entries that restart on a sign; its cases are
// typed by tests/engine/engine_cases_test.cpp.
KeymapTable SignKeymap() { return testing::ReadEngineCases("signs").keymap; }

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

TEST(Typing, WithScrollLockOffLatinTextPassesThrough) {
  TypingRig rig(SignKeymap());
  rig.Type("k");
  rig.platform.SetToggled(vk::kScroll, false);
  EXPECT_EQ(Ascii(rig.Type("Kha 1!")), Ascii(u"\u0915Kha 1!"));
}

TEST(Typing, PausedEnpsModeTypesPlainlyIntoAnEnpsWindow) {
  TypingRig rig(SignKeymap(), u"ThunderRT6FormDC", u"ENPS");
  rig.engine.PauseEnps = true;
  rig.Type("kh");
  EXPECT_EQ(rig.platform.sent().size(), 4u);  // k, then one Backspace pair and kh
  EXPECT_EQ(Ascii(rig.editor.text()), Ascii(u"\u0916"));
}

}  // namespace
}  // namespace kavolt
