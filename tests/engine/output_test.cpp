// What reaches the focused application for a change of output: asserted on the keystroke
// records sent, in order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/erase_retype.h"
#include "engine/hex.h"
#include "engine/utf.h"
#include "engine/window_policy.h"
#include "simulation/key_notation.h"
#include "tests/support/fake_output.h"

namespace kavolt {
namespace {

using testing::OutputRig;

constexpr const char16_t* kPlain = u"Edit";
constexpr const char16_t* kEnps = u"ThunderRT6FormDC";

struct TypingCase {
  const char* str;
  const char16_t* window_class;
  const char16_t* title;
  bool pause_enps;
  const char* keystrokes;
};

TEST(SendunicodeKey, TypesEachGroupAsACharacterKeyDown) {
  const TypingCase cases[] = {
      {"0915093F", kPlain, u"", false, "{U+0915}{U+093F}"},
      {"093f", kPlain, u"", false, "{U+093F}"},
      {"", kPlain, u"", false, ""},
      {"091509", kPlain, u"", false, "{U+0915}"},  // short tail dropped
      {"D83DDE00", kPlain, u"", false, "{U+D83D}{U+DE00}"},
      // ENPS: a zero-width non-joiner before, a Backspace after, even for an empty run
      {"0915", kEnps, u"ENPS", false, "{U+200C}{U+0915}{BKSP down}{BKSP up}"},
      {"", kEnps, u"ENPS", false, "{U+200C}{BKSP down}{BKSP up}"},
      {"0915", kEnps, u"ENPS", true, "{U+0915}"},  // "Pause ENPS Mode" checked
      {"0915", kEnps, u"ENPS - story", false, "{U+0915}"},
      {"0915", kEnps, u"enps", false, "{U+0915}"},
      {"0915", u"thunderrt6formdc", u"ENPS", false, "{U+0915}"},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(std::string(c.str) + " " + testing::Ascii(c.window_class));
    OutputRig rig;
    rig.Window(c.window_class, c.title);
    rig.pause_enps = c.pause_enps;
    rig.SendunicodeKey(c.str);
    EXPECT_EQ(FormatKeystrokes(rig.platform.sent()), c.keystrokes);
  }
}

TEST(SendunicodeKey, AsksTheTitleOnlyOfAnEnpsClassWindow) {
  OutputRig rig;
  rig.Window(kPlain, u"ENPS");
  rig.SendunicodeKey("0915");
  EXPECT_TRUE(rig.platform.CallsNamed("GetWindowTextW").empty());
  EXPECT_EQ(rig.platform.CallsNamed("GetClassNameW"),
            std::vector<std::string>{"GetClassNameW(0x100,257)"});
  rig.Window(kEnps, u"ENPS");
  rig.SendunicodeKey("0915");
  EXPECT_EQ(rig.platform.CallsNamed("GetWindowTextW"),
            std::vector<std::string>{"GetWindowTextW(0x100,257)"});
}

TEST(SendunicodeKey, StopsAtAGroupThatIsNotHexadecimal) {
  OutputRig rig;
  rig.Window(kEnps, u"ENPS");
  EXPECT_THROW(rig.SendunicodeKey("0915zz410916"), ConversionError);
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()), "{U+200C}{U+0915}");
}

struct ChangeCase {
  const char* old_output;
  const char* new_output;
  const char16_t* window_class;
  const char* keystrokes;
};

TEST(BackNFront, ErasesWhatDiffersAndTypesTheRest) {
  const char16_t* chrome_xp = u"Chrome_XPFrame";
  const char16_t* guid = u"{1C03B488-D53B-4a81-97F8-754559640193}";
  const char16_t* chrome_vista = u"Chrome_VistaFrame";
  const char16_t* chrome_2003 = u"Chrome_2003Frame";
  const ChangeCase cases[] = {
      {"0915", "0916", kPlain, "{BKSP down}{BKSP up}{U+0916}"},
      {"09150938", "0915094D0937", kPlain, "{BKSP down}{BKSP up}{U+094D}{U+0937}"},
      {"", "0915", kPlain, "{U+0915}"},
      {"0915", "", kPlain, "{BKSP down}{BKSP up}"},
      {"0915", "0915", kPlain, ""},
      {"0915", "09150916", kPlain, "{U+0916}"},
      {"093f", "093F", kPlain, "{BKSP down}{BKSP up}{U+093F}"},  // compared as text
      {"0915", "0916", u"", "{BKSP down}{BKSP up}{U+0916}"},
      {"0915", "0916", u"Chrome_XPFrame2", "{BKSP down}{BKSP up}{U+0916}"},
      // browsers: Left and Delete, and the letter before an erased sign typed again
      {"0915093F", "0915", chrome_vista, "{Left down}{Left up}{Del down}{Del up}{U+0915}"},
      {"0915093F", "0915", chrome_2003, "{Left down}{Left up}{Del down}{Del up}{U+0915}"},
      {"0915093F", "0915", guid, "{Left down}{Left up}{Del down}{Del up}"},
      {"09150941", "", chrome_xp,
       "{Left down}{Left up}{Del down}{Del up}{U+0915}{Left down}{Left up}{Del down}{Del up}"},
      {"0915", "0916", chrome_xp, "{Left down}{Left up}{Del down}{Del up}{U+0916}"},
      // a sign whose letter is not ours: Left and Delete would take that letter too
      {"093F", "", chrome_xp, "{BKSP down}{BKSP up}"},
      {"0941", "0942", guid, "{BKSP down}{BKSP up}{U+0942}"},
      // stacked signs: the whole cluster of ours is typed back, not just the sign before
      {"091509410902", "09150941", chrome_xp,
       "{Left down}{Left up}{Del down}{Del up}{U+0915}{U+0941}"},
      {"0915094d", "0915", guid, "{Left down}{Left up}{Del down}{Del up}{U+0915}"},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.old_output) + " -> " + c.new_output + " in " +
                 testing::Ascii(c.window_class));
    OutputRig rig;
    rig.Window(c.window_class);
    rig.backNfront(c.old_output, c.new_output);
    EXPECT_EQ(FormatKeystrokes(rig.platform.sent()), c.keystrokes);
  }
}

TEST(BackNFront, EnpsWrapsEveryTypedRunIncludingTheRetypedLetter) {
  OutputRig rig;
  rig.Window(kEnps, u"ENPS");
  rig.backNfront("0915", "0916");
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()),
            "{BKSP down}{BKSP up}{U+200C}{U+0916}{BKSP down}{BKSP up}");
}

TEST(BackNFront, UnchangedOutputStillMakesAnEmptyTypingCall) {
  OutputRig rig;
  rig.Window(kEnps, u"ENPS");
  rig.backNfront("0915", "0915");
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()), "{U+200C}{BKSP down}{BKSP up}");
}

TEST(BackNFront, SwallowsABadGroupKeepingWhatWasSent) {
  OutputRig rig;
  rig.Window(kPlain);
  rig.backNfront("0915", "0915zzzz0916");
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()), "");
  rig.backNfront("", "0916zzzz0917");
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()), "{U+0916}");
}

TEST(BackNFront, ReadsTheTargetWindowAtEveryCall) {
  OutputRig rig;
  rig.platform.AddWindow(0x100, kPlain, u"");
  rig.platform.AddWindow(0x300, u"Chrome_XPFrame", u"");
  rig.backNfront("0915", "");
  rig.target_window = 0x300;
  rig.backNfront("0915", "");
  rig.target_window = 0;  // before the first key: no class, a plain window
  rig.backNfront("0915", "");
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()),
            "{BKSP down}{BKSP up}{Left down}{Left up}{Del down}{Del up}{BKSP down}{BKSP up}");
}

// The planner alone: what stays, what is erased and how, what is typed, by window policy.
struct PlanCase {
  const char* before;
  const char* after;
  const WindowPolicy* policy;
  std::vector<EditStep> steps;
};

TEST(PlanEdit, ErasesWhatDiffersAsThePolicySaysAndTypesTheRest) {
  using enum EditStep::Kind;
  const PlanCase cases[] = {
      {"", "0915", &kPlainWindow, {{kType, "0915"}}},
      {"0915", "0916", &kPlainWindow, {{kBackspace, ""}, {kType, "0916"}}},
      {"0915093F", "09150940", &kPlainWindow, {{kBackspace, ""}, {kType, "0940"}}},
      {"0915", "0915", &kPlainWindow, {{kType, ""}}},  // nothing to type still types
      {"0915", "", &kPlainWindow, {{kBackspace, ""}}},
      {"093f", "093F", &kPlainWindow, {{kBackspace, ""}, {kType, "093F"}}},  // case counts
      // a letter: Left and Delete
      {"0915", "0916", &kClusterBrowser, {{kLeftDelete, ""}, {kType, "0916"}}},
      // a sign takes its letter along: the letter is typed back
      {"0915093F",
       "09150940",
       &kClusterBrowser,
       {{kLeftDelete, ""}, {kType, "0915"}, {kType, "0940"}}},
      // a sign whose letter is not ours: Backspace takes the sign alone
      {"093F", "0940", &kClusterBrowser, {{kBackspace, ""}, {kType, "0940"}}},
      // U+093F is not on the other browser's list: Left and Delete take it alone
      {"0915093F", "09150940", &kShortListBrowser, {{kLeftDelete, ""}, {kType, "0940"}}},
      {"09150941",
       "09150942",
       &kShortListBrowser,
       {{kLeftDelete, ""}, {kType, "0915"}, {kType, "0942"}}},
      // ENPS erases as a plain window; its wrap is the sender's
      {"0915", "0916", &kEnpsWindow, {{kBackspace, ""}, {kType, "0916"}}},
  };
  for (const PlanCase& c : cases) {
    EXPECT_EQ(PlanEdit(c.before, c.after, *c.policy), c.steps)
        << c.before << " -> " << c.after << " in a window of " << c.policy->name;
  }
}

struct PolicyCase {
  const char16_t* window_class;
  const char16_t* title;
  const WindowPolicy* policy;
  bool title_asked;
};

TEST(WindowPolicies, EachWindowHasItsNamedPolicy) {
  const PolicyCase cases[] = {
      {u"Chrome_XPFrame", u"", &kClusterBrowser, false},
      {u"{1C03B488-D53B-4a81-97F8-754559640193}", u"", &kShortListBrowser, false},
      {u"{1C03B488-D53B-4A81-97F8-754559640193}", u"", &kPlainWindow, false},  // case counts
      {u"Chrome_VistaFrame", u"", &kClusterBrowser, false},
      {u"Chrome_2003Frame", u"", &kClusterBrowser, false},
      {u"Chrome_WidgetWin_1", u"", &kPlainWindow, false},
      {u"ThunderRT6FormDC", u"ENPS", &kEnpsWindow, true},
      {u"ThunderRT6FormDC", u"Other", &kPlainWindow, true},
      {u"Edit", u"ENPS", &kPlainWindow, false},
      {u"", u"", &kPlainWindow, false},
  };
  for (const PolicyCase& c : cases) {
    bool asked = false;
    const WindowPolicy& policy = PolicyForWindow(c.window_class, [&] {
      asked = true;
      return std::u16string(c.title);
    });
    EXPECT_EQ(policy.name, c.policy->name) << testing::Ascii(c.window_class);
    EXPECT_EQ(asked, c.title_asked) << testing::Ascii(c.window_class);
    // Without a title, a row that names one does not match.
    if (c.title_asked) {
      EXPECT_EQ(&PolicyForWindow(c.window_class), &kPlainWindow);
    }
  }
}

// The user's rows (by window class, or by program) come before the shipped ones, in their
// order, for erasing and for the wrap of typed runs alike; a policy is named by its short name.
TEST(WindowPolicies, TheUsersRowsComeFirst) {
  EXPECT_EQ(PolicyNamed("ClusterBrowser"), &kClusterBrowser);
  EXPECT_EQ(PolicyNamed("ENPS"), &kEnpsWindow);
  EXPECT_EQ(PolicyNamed("clusterbrowser"), nullptr);
  WindowPolicyTable table;
  table.SetUserRows({{u"MyEditor", u"", &kClusterBrowser},
                     {u"Chrome_XPFrame", u"", &kPlainWindow},
                     {u"", u"notes.exe", &kShortListBrowser},
                     {u"OldEditor", u"", &kEnpsWindow}});
  int asked = 0;
  const auto program = [&asked](std::u16string name) {
    return [&asked, name] {
      ++asked;
      return name;
    };
  };
  struct RowCase {
    std::u16string_view window_class;
    std::u16string executable;
    const WindowPolicy* policy;
    int asked;  // how often the window's program was asked
  };
  const RowCase cases[] = {
      {u"MyEditor", u"Notes.EXE", &kClusterBrowser, 0},  // a class's row before the program's
      {u"Chrome_XPFrame", u"notes.exe", &kPlainWindow, 0},
      {u"Edit", u"Notes.EXE", &kShortListBrowser, 1},  // the program's, any letter case
      {u"OldEditor", u"notes.exe", &kShortListBrowser, 1},
      {u"OldEditor", u"other.exe", &kEnpsWindow, 1},
      {u"Chrome_VistaFrame", u"other.exe", &kClusterBrowser, 1},  // shipped
      {u"Edit", u"", &kPlainWindow, 1},
  };
  for (const RowCase& c : cases) {
    asked = 0;
    EXPECT_EQ(&table.For(c.window_class, {}, program(c.executable)), c.policy)
        << Utf16ToUtf8(c.window_class) << " of " << Utf16ToUtf8(c.executable);
    EXPECT_EQ(asked, c.asked) << Utf16ToUtf8(c.window_class);
  }
  EXPECT_EQ(&table.For(u"Edit"), &kPlainWindow);  // no program known: no program's row
  OutputRig rig;
  rig.Window(u"MyEditor");
  rig.table = &table;
  rig.backNfront("0915093F", "0915");
  EXPECT_EQ(FormatKeystrokes(rig.platform.sent()),
            "{Left down}{Left up}{Del down}{Del up}{U+0915}");
  OutputRig old;
  old.Window(u"OldEditor");
  old.table = &table;
  old.backNfront("", "0916");
  EXPECT_EQ(FormatKeystrokes(old.platform.sent()), "{U+200C}{U+0916}{BKSP down}{BKSP up}");
}

}  // namespace
}  // namespace kavolt
