/*
 * Covers the text notation for keystrokes in both directions: ParseKeys turns text into KeyAction
 * values, FormatKeys turns them back, and KeyNotationError carries the message for text that
 * cannot be parsed. The first test pins what each form means by comparing with actions built by
 * hand, and the second pins the spelling by a round trip.
 */
#include "simulation/key_notation.h"

#include <gtest/gtest.h>

#include "engine/virtual_keys.h"

namespace kavolt {
namespace {

// Sets only the key and its modifiers; the rest stays as KeyAction's own defaults leave it.
KeyAction Key(std::uint16_t vk, bool shift = false, bool ctrl = false, bool alt = false) {
  KeyAction action;
  action.vk = vk;
  action.shift = shift;
  action.ctrl = ctrl;
  action.alt = alt;
  return action;
}

TEST(KeyNotation, ParsesCharactersNamesChordsAndBraces) {
  KeyAction click;
  click.kind = KeyAction::Kind::Click;
  // An upper-case letter or a shifted sign becomes its key with Shift, so K is 'K' with Shift and
  // the quote is 0xDE with Shift. "{{" is one literal opening brace and a "}" outside a name
  // stands for itself, so "{{}" yields two actions, 0xDB and 0xDD, both shifted.
  const std::vector<KeyAction> expected = {Key('K'),
                                           Key('K', true),
                                           Key(0xDE, true),
                                           Key(vk::kReturn),
                                           Key(vk::kBack),
                                           Key(vk::kF1 + 4),
                                           Key('X', false, false, true),
                                           Key('C', false, true),
                                           Key(vk::kLeft, true, true),
                                           Key(0xDB, true),
                                           Key(0xDD, true),
                                           click,
                                           Key(vk::kSpace)};
  EXPECT_EQ(ParseKeys("kK\"{Enter}{BKSP}{F5}{Alt+x}{Ctrl+c}{Ctrl+Shift+Left}{{}{Click} "),
            expected);
}

TEST(KeyNotation, FormatsWhatItParses) {
  const char* texts[] = {"namaste duniyA",
                         "{Enter}{Tab}{BKSP}{Left}{Del}{Esc}{F12}",
                         "{ScrollLock}{Pause}{Click}{Wheel}{Alt+x}{Ctrl+x}",
                         "{{a}~",
                         "{Shift}{Ctrl+Shift+Left}",
                         "{Win+r}{Win}{Shift+Ins}{MouseBack}{MouseForward}",
                         "{Ctrl down}v{v down}{Ctrl up}{v up}{Win down}{Space down}",
                         "{Injected Home}{Injected x}{Injected Ctrl+v}{Injected BKSP down}"};
  // The round trip must give back the same bytes, so a text added here has to use the spelling
  // FormatKeys writes, such as Ctrl before Shift.
  for (const char* text : texts) {
    EXPECT_EQ(FormatKeys(ParseKeys(text)), text);
  }
}

TEST(KeyNotation, ErrorsSayWhereAndWhy) {
  struct Bad {
    const char* text;
    const char* message;
  };
  // Positions count bytes from 1, not characters: the brace in "ab{Enter" is at byte 3.
  const Bad cases[] = {
      {"ab{Enter", "unclosed \"{\" at byte 3"},
      {"{Entr}", "{Entr} at byte 1: unknown key name \"Entr\""},
      {"{Hyper+x}", "{Hyper+x} at byte 1: unknown modifier \"Hyper\""},
      {"{Alt+Click}", "{Alt+Click} at byte 1: a mouse action takes no modifiers"},
      {"{Ctrl+v down}",
       "{Ctrl+v down} at byte 1: a key pressed or released alone takes no modifiers"},
      {"{v sideways}", "{v sideways} at byte 1: unknown key name \"v sideways\""},
      {"k\xe0\xa4\x95", "no key of a US keyboard types \"\xe0\xa4\x95\" (at byte 2)"},
      {"\xff", "malformed UTF-8 at byte 1"},
      {"{Injected Click}", "{Injected Click} at byte 1: only keys are injected here"},
  };
  for (const Bad& c : cases) {
    try {
      ParseKeys(c.text);
      // Reached only if ParseKeys did not throw. It records the failure and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const KeyNotationError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace kavolt
