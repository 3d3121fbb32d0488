#include "engine/utf.h"

namespace kavolt {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  auto fail = [&] { return Utf8Error("malformed UTF-8 at byte " + std::to_string(pos + 1)); };
  const auto lead = static_cast<unsigned char>(text[pos]);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size()) throw fail();
  char32_t code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) throw fail();
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    throw fail();
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return code;
}

namespace {

// Writes code as UTF-8 at to, which has room for four bytes; returns the end of what it wrote.
char* PutUtf8(char* to, char32_t code) {
  auto put = [&to](char32_t byte) { *to++ = static_cast<char>(byte); };
  if (code < 0x80) {
    put(code);
    return to;
  }
  if (code < 0x800) {
    put(0xC0 | (code >> 6));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
  }
  put(0x80 | (code & 0x3F));
  return to;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t code) {
  char bytes[4];
  out.append(bytes, PutUtf8(bytes, code));
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t code = DecodeUtf8(text, pos);
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  // Written through a pointer into room for the most a UTF-16 unit takes (three bytes; a pair
  // of units, six bytes of room, becomes four): the text printed after every typed line goes
  // through here.
  std::string out(text.size() * 3, '\0');
  char* to = out.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    to = PutUtf8(to, code);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace kavolt
