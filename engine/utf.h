// Conversions between UTF-8 (files, messages, the command line) and UTF-16 (the program's
// strings, as Windows holds them).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kavolt {

// The capital of an ASCII letter; any other character as it is.
template <class Char>
constexpr Char AsciiUpper(Char c) {
  return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - 32) : c;
}

// Whether two names are the same but for the letter case of ASCII letters, as Windows compares
// file names ("Notes.EXE" and "notes.exe").
constexpr bool SameNameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

class Utf8Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes one character at pos and advances pos past it; throws Utf8Error, naming the byte
// (counted from 1), for a malformed, overlong or surrogate sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t code);

// Whole texts. Utf8ToUtf16 throws Utf8Error; Utf16ToUtf8 writes U+FFFD for a lone surrogate.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace kavolt
