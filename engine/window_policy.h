// How a window takes the engine's erasing and typing, each way with a name, and the one table
// that says which windows take which: adding a window class is adding a row.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavolt {

// The combining signs that a window's Left and Delete take together with the letter before them.
enum class SignsTakenWithLetter {
  kNone,             // Left and Delete take one code unit (Backspace erases instead)
  kUnicodeClusters,  // every sign Unicode joins to the letter before it (vowelhas)
  kShortList,        // a shorter list of the browser's own (vowelhas1)
};

struct WindowPolicy {
  std::string_view name;
  // Erase with Left and Delete, typing back the letter a sign's cluster took with it; else
  // Backspace, one code unit each.
  bool erases_with_left_delete = false;
  SignsTakenWithLetter signs = SignsTakenWithLetter::kNone;
  // Each run of typed text goes between a zero-width non-joiner and a Backspace that takes it,
  // which keeps this editor from reordering what is typed ("Pause ENPS Mode" turns it off).
  bool wraps_typed_runs = false;
};

inline constexpr WindowPolicy kPlainWindow{"Backspace by code unit"};
inline constexpr WindowPolicy kClusterBrowser{
    "Left+Delete with the letter retyped, by Unicode's clusters", true,
    SignsTakenWithLetter::kUnicodeClusters};
inline constexpr WindowPolicy kShortListBrowser{
    "Left+Delete with the letter retyped, by the browser's own sign list", true,
    SignsTakenWithLetter::kShortList};
inline constexpr WindowPolicy kEnpsWindow{"ENPS: typed runs wrapped", false,
                                          SignsTakenWithLetter::kNone, true};

// A window class, the title it must have when the row names one, and its policy.
struct WindowPolicyRow {
  std::u16string_view window_class;
  std::u16string_view title;  // empty: any title
  const WindowPolicy* policy;
};

// Every window that is not a plain one. Class names match exactly, letter case counting.
inline constexpr WindowPolicyRow kWindowPolicies[] = {
    {u"Chrome_XPFrame", u"", &kClusterBrowser},
    {u"{1C03B488-D53B-4a81-97F8-754559640193}", u"", &kShortListBrowser},
    {u"Chrome_VistaFrame", u"", &kClusterBrowser},
    {u"Chrome_2003Frame", u"", &kClusterBrowser},
    {u"ThunderRT6FormDC", u"ENPS", &kEnpsWindow},
    // Today's Chrome, Edge and Electron programs: their text fields take a Backspace per code
    // unit, as a plain window does (the row says so, so that no one adds the older browsers'
    // rule for them by mistake).
    {u"Chrome_WidgetWin_1", u"", &kPlainWindow},
};

// The policies by the short names users give them in their preferences.
inline constexpr std::pair<std::string_view, const WindowPolicy*> kPolicyNames[] = {
    {"Backspace", &kPlainWindow},
    {"ClusterBrowser", &kClusterBrowser},
    {"ShortListBrowser", &kShortListBrowser},
    {"ENPS", &kEnpsWindow},
};
// The policy of that short name; null for none.
const WindowPolicy* PolicyNamed(std::string_view name);

// The shipped rows, and before them the rows the user adds (by window class, or by the
// executable's name of the program the window is of), which win.
class WindowPolicyTable {
 public:
  struct UserRow {
    std::u16string window_class;  // exactly, letter case counting; empty for a program's row
    std::u16string executable;    // "notes.exe", any letter case; empty for a class's row
    const WindowPolicy* policy;
  };
  void SetUserRows(std::vector<UserRow> rows) { user_rows_ = std::move(rows); }
  // As PolicyForWindow, the user's rows first, in their order. executable is asked only when a
  // user's row names one (finding a window's program is a call to the system).
  const WindowPolicy& For(std::u16string_view window_class,
                          const std::function<std::u16string()>& title = {},
                          const std::function<std::u16string()>& executable = {}) const;

 private:
  std::vector<UserRow> user_rows_;
};

// The policy of a window of window_class. title is asked only when a row of that class names a
// title (reading a window's title is a call to it); without title, such rows do not match.
const WindowPolicy& PolicyForWindow(std::u16string_view window_class,
                                    const std::function<std::u16string()>& title = {});

}  // namespace kavolt
