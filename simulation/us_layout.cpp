/*
 * Translates between virtual keys, scan codes and characters for a US keyboard. CharForKey holds
 * the rules from key to character and KeyForChar those for the way back, both reading the same
 * punctuation, digit and control-key lists, so an edit to a list reaches both directions. The
 * common cases are worked out at compile time into arrays; keys with Ctrl or Alt and non-ASCII
 * characters go through functions instead.
 */
#include "simulation/us_layout.h"

#include <array>
#include <string_view>

#include "engine/virtual_keys.h"

namespace kavolt {
namespace {

// Punctuation keys: the virtual key and what it types without and with Shift.
struct PunctuationKey {
  std::uint16_t vk;
  char16_t plain;
  char16_t shifted;
};

constexpr std::array<PunctuationKey, 11> kPunctuationKeys{{
    {0xBA, u';', u':'},
    {0xBB, u'=', u'+'},
    {0xBC, u',', u'<'},
    {0xBD, u'-', u'_'},
    {0xBE, u'.', u'>'},
    {0xBF, u'/', u'?'},
    {0xC0, u'`', u'~'},
    {0xDB, u'[', u'{'},
    {0xDC, u'\\', u'|'},
    {0xDD, u']', u'}'},
    {0xDE, u'\'', u'"'},
}};

// What Shift gives on the digit keys 0 to 9.
constexpr std::u16string_view kShiftedDigits = u")!@#$%^&*(";

// Keys that type a control character whatever the modifiers.
struct ControlKey {
  std::uint16_t vk;
  char16_t ch;
};
constexpr std::array<ControlKey, 4> kControlKeys{{
    {vk::kBack, 8},
    {vk::kTab, 9},
    {vk::kReturn, 13},
    {vk::kEscape, 27},
}};

struct ScanCode {
  std::uint16_t vk;
  std::uint16_t scan;
};
// Letters and digits stand as character literals because their virtual-key codes equal the ASCII
// codes of the capitals and digits.
constexpr auto kScanCodes = std::to_array<ScanCode>({
    {vk::kEscape, 0x01},   {'1', 0x02},         {'2', 0x03},         {'3', 0x04},
    {'4', 0x05},           {'5', 0x06},         {'6', 0x07},         {'7', 0x08},
    {'8', 0x09},           {'9', 0x0A},         {'0', 0x0B},         {0xBD, 0x0C},
    {0xBB, 0x0D},          {vk::kBack, 0x0E},   {vk::kTab, 0x0F},    {'Q', 0x10},
    {'W', 0x11},           {'E', 0x12},         {'R', 0x13},         {'T', 0x14},
    {'Y', 0x15},           {'U', 0x16},         {'I', 0x17},         {'O', 0x18},
    {'P', 0x19},           {0xDB, 0x1A},        {0xDD, 0x1B},        {vk::kReturn, 0x1C},
    {vk::kControl, 0x1D},  {'A', 0x1E},         {'S', 0x1F},         {'D', 0x20},
    {'F', 0x21},           {'G', 0x22},         {'H', 0x23},         {'J', 0x24},
    {'K', 0x25},           {'L', 0x26},         {0xBA, 0x27},        {0xDE, 0x28},
    {0xC0, 0x29},          {vk::kShift, 0x2A},  {0xDC, 0x2B},        {'Z', 0x2C},
    {'X', 0x2D},           {'C', 0x2E},         {'V', 0x2F},         {'B', 0x30},
    {'N', 0x31},           {'M', 0x32},         {0xBC, 0x33},        {0xBE, 0x34},
    {0xBF, 0x35},          {vk::kMenu, 0x38},   {vk::kSpace, 0x39},  {vk::kCapital, 0x3A},
    {vk::kPause, 0x45},    {vk::kScroll, 0x46}, {vk::kHome, 0x47},   {vk::kUp, 0x48},
    {vk::kLeft, 0x4B},     {vk::kRight, 0x4D},  {vk::kEnd, 0x4F},    {vk::kDown, 0x50},
    {vk::kPrior, 0x49},    {vk::kNext, 0x51},   {vk::kInsert, 0x52}, {vk::kDelete, 0x53},
    {vk::kSnapshot, 0x37},
});

constexpr std::array<std::uint16_t, 256> kScanCodeTable = [] {
  // The table starts as zeros, so a key without an entry has scan code 0.
  std::array<std::uint16_t, 256> table{};
  for (const ScanCode& entry : kScanCodes)
    table[entry.vk] = entry.scan;
  // F1 to F10 have consecutive codes, 0x3B to 0x44; F11 and F12 stand apart and are set singly.
  for (int f = 0; f < 10; ++f)
    table[vk::kF1 + f] = static_cast<std::uint16_t>(0x3B + f);
  table[vk::kF1 + 10] = 0x57;
  table[vk::kF12] = 0x58;
  table[vk::kLShift] = 0x2A;
  // Right Shift has a scan code of its own, while right Ctrl and Alt share those of the left keys.
  table[vk::kRShift] = 0x36;
  table[vk::kLControl] = table[vk::kRControl] = 0x1D;
  table[vk::kLMenu] = table[vk::kRMenu] = 0x38;
  return table;
}();

// The order of the tests sets the result. Control keys come first, so Backspace gives 8 even with
// Ctrl and Alt; Space comes before the Ctrl test, so Ctrl+Space still gives a space. Alt alone
// changes nothing, and 0 means no character.
constexpr char16_t CharForKey(std::uint16_t vk, bool shift, bool caps_lock, bool ctrl, bool alt) {
  for (const ControlKey& key : kControlKeys) {
    if (key.vk == vk) return key.ch;
  }
  // Ctrl with Alt is AltGr, which types nothing on a US keyboard.
  if (ctrl && alt) return 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives its control code: for C, 'C' - 'A' + 1 is 3.
    if (ctrl) return static_cast<char16_t>(vk - 'A' + 1);
    // Shift and Caps Lock cancel each other: Q with both gives 'q'. Digits and punctuation below
    // heed Shift alone.
    return static_cast<char16_t>(shift != caps_lock ? vk : vk - 'A' + 'a');
  }
  if (vk == vk::kSpace) return u' ';
  if (ctrl) return 0;
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : static_cast<char16_t>(vk);
  for (const PunctuationKey& key : kPunctuationKeys) {
    if (key.vk == vk) return shift ? key.shifted : key.plain;
  }
  return 0;
}

constexpr auto kPlainCharTable = [] {
  std::array<std::array<char16_t, 4>, 256> table{};
  for (std::uint16_t vk = 0; vk < 256; ++vk) {
    // The second index packs the modifiers, 2 for Shift and 1 for Caps Lock, so readers of the
    // table must pack them the same way. For key A, entries 0 to 3 are 'a', 'A', 'A', 'a'.
    for (int modifiers = 0; modifiers < 4; ++modifiers)
      table[vk][modifiers] = CharForKey(vk, modifiers & 2, modifiers & 1, false, false);
  }
  return table;
}();

// The way back assumes Caps Lock is off. Control codes that only Ctrl with a letter types, such as
// 3, give none, while 8 gives Backspace.
constexpr std::optional<UsKey> KeyForChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return UsKey{static_cast<std::uint16_t>(c - u'a' + 'A'), false};
  if (c >= u'A' && c <= u'Z') return UsKey{static_cast<std::uint16_t>(c), true};
  if (c >= u'0' && c <= u'9') return UsKey{static_cast<std::uint16_t>(c), false};
  if (c == u' ') return UsKey{vk::kSpace, false};
  // The position in the string is the digit: '@' is found at 2, so it gives key '2' with Shift.
  if (auto at = kShiftedDigits.find(c); at != std::u16string_view::npos) {
    return UsKey{static_cast<std::uint16_t>('0' + at), true};
  }
  for (const PunctuationKey& key : kPunctuationKeys) {
    if (key.plain == c) return UsKey{key.vk, false};
    if (key.shifted == c) return UsKey{key.vk, true};
  }
  for (const ControlKey& key : kControlKeys) {
    if (key.ch == c) return UsKey{key.vk, false};
  }
  return std::nullopt;
}

constexpr auto kKeyForAsciiTable = [] {
  std::array<std::optional<UsKey>, 128> table{};
  for (char16_t c = 0; c < table.size(); ++c)
    table[c] = KeyForChar(c);
  return table;
}();

}  // namespace

// These arrays are filled from compile-time constants, before any run-time initializer, so other
// static objects can read them while being set up.
const std::array<std::array<char16_t, 4>, 256> kUsPlainCharOf = kPlainCharTable;
const std::array<std::uint16_t, 256> kUsScanCodeOf = kScanCodeTable;

const std::array<std::optional<UsKey>, 128> kUsKeyForAscii = kKeyForAsciiTable;

// The characters the layout knows are all below 128, so one from 128 up fails each test and gives
// none.
std::optional<UsKey> UsKeyForNonAsciiChar(char16_t c) { return KeyForChar(c); }

char16_t UsCharForKeyWithCtrlOrAlt(std::uint16_t vk, bool shift, bool caps_lock, bool ctrl,
                                   bool alt) {
  return CharForKey(vk, shift, caps_lock, ctrl, alt);
}

}  // namespace kavolt
