// The Windows virtual-key codes the engine names.
#pragma once

namespace kavolt::vk {

// Names key codes as plain integers, for comparing with the keys that arrive and for sending, as
// SendKeyDown does with kBack; each fits the 16-bit key field of a keystroke.
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
// This code and the next two stand for either side's key, while 160 to 165 tell left from right,
// so a test for one form misses the other.
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kPause = 19;
inline constexpr int kCapital = 20;  // Caps Lock
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
// Page Up; kNext is Page Down.
inline constexpr int kPrior = 33;
inline constexpr int kNext = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kSnapshot = 44;  // Print Screen
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kLWin = 91;
inline constexpr int kRWin = 92;
// F1 to F12 run without gaps: F5 is 112 + 4 = 116.
inline constexpr int kF1 = 112;
inline constexpr int kF12 = 123;
inline constexpr int kScroll = 145;
inline constexpr int kLShift = 160;
inline constexpr int kRShift = 161;
inline constexpr int kLControl = 162;
inline constexpr int kRControl = 163;
inline constexpr int kLMenu = 164;
inline constexpr int kRMenu = 165;
inline constexpr int kBrowserBack = 166;
inline constexpr int kBrowserForward = 167;

}  // namespace kavolt::vk
