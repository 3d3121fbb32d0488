/*
 * Finds the user's default keyboard layout in the registry and posts language change messages,
 * either to all top-level windows or to one target.
 */
#include "hooks/input_language.h"

#include "engine/hex.h"
#include "engine/utf.h"

namespace kavolt {
namespace {

std::uint32_t HexWord(std::u16string_view text) {
  return static_cast<std::uint32_t>(HexToInt(Utf16ToUtf8(text))) & 0xFFFF;
}

// Posted rather than sent, so the caller does not wait for the receiving windows.
void PostLanguageChange(Platform& platform, WindowHandle window, std::uint32_t wparam,
                        std::uint32_t lparam) {
  platform.PostMessageW(window, kWmInputLangChangeRequest, wparam, lparam);
  platform.PostMessageW(window, kWmInputLangChange, wparam, lparam);
}

}  // namespace

std::u16string GetDefaultKeyboardLayout(Platform& platform) {
  const auto preloaded =
      platform.RegQueryString(RegistryRoot::CurrentUser, u"Keyboard Layout\\Preload", u"1");
  if (!preloaded) return u"False";
  // A substitute, when one is registered under the preloaded layout's name, takes precedence over
  // it.
  const auto substitute = platform.RegQueryString(RegistryRoot::CurrentUser,
                                                  u"Keyboard Layout\\Substitutes", *preloaded);
  return substitute ? *substitute : *preloaded;
}

void BroadcastInputLanguage(Platform& platform, std::u16string_view default_layout) {
  const std::uint32_t language =
      static_cast<std::uint32_t>(HexToInt(Utf16ToUtf8(default_layout))) & 0xFFFF;
  // Only the low word counts here: "00000409" gives wparam 0x0409 and lparam 0x04090409.
  PostLanguageChange(platform, kHwndBroadcast, language, language + 65536 * language);
}

void SwitchInputLanguage(Platform& platform, WindowHandle target, std::u16string_view locale) {
  const std::uint32_t high = HexWord(locale.substr(0, 4));
  // The min keeps substr from throwing when locale has fewer than four characters. "00010409"
  // splits into 0x0001 and 0x0409, giving lparam 0x00010409.
  const std::uint32_t low = HexWord(locale.substr(std::min<std::size_t>(4, locale.size()), 4));
  PostLanguageChange(platform, target, low, high * 65536 + low);
}

}  // namespace kavolt
