#include "hooks/input_language.h"

#include "engine/hex.h"
#include "engine/utf.h"

namespace kavolt {
namespace {

constexpr std::uint32_t kWin32Windows = 1;
constexpr std::uint32_t kWin32Nt = 2;

std::uint32_t HexWord(std::u16string_view text) {
  return static_cast<std::uint32_t>(HexToInt(Utf16ToUtf8(text))) & 0xFFFF;
}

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
  const auto substitute = platform.RegQueryString(RegistryRoot::CurrentUser,
                                                  u"Keyboard Layout\\Substitutes", *preloaded);
  return substitute ? *substitute : *preloaded;
}

int GetWindowsVersionCode(Platform& platform) {
  const std::optional<OsVersion> version = platform.GetVersionExW();
  if (!version) return 0;
  const auto [id, major, minor, service_pack] = *version;
  if (id == kWin32Windows) {
    if (major == 4 && minor == 0) return 1;
    if (major == 4 && minor == 10)
      return service_pack.size() >= 2 && service_pack[1] == u'A' ? 3 : 2;
    if (major == 4 && minor == 90) return 5;
    return 0;
  }
  if (id == kWin32Nt) {
    if (major <= 4) return 4;
    if (major == 5 && minor == 0) return 6;
    if (major == 5 && minor == 1) return 7;
    if (major == 6) return 8;
  }
  return 0;
}

void BroadcastInputLanguage(Platform& platform, std::u16string_view default_layout) {
  const std::uint32_t language =
      static_cast<std::uint32_t>(HexToInt(Utf16ToUtf8(default_layout))) & 0xFFFF;
  PostLanguageChange(platform, kHwndBroadcast, language, language + 65536 * language);
}

void SwitchInputLanguage(Platform& platform, WindowHandle target, std::u16string_view locale) {
  const std::uint32_t high = HexWord(locale.substr(0, 4));
  const std::uint32_t low = HexWord(locale.substr(std::min<std::size_t>(4, locale.size()), 4));
  PostLanguageChange(platform, target, low, high * 65536 + low);
}

}  // namespace kavolt
