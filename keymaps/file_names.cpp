/*
 * Decides whether a name can be used as a plain file name inside a folder, and says why not.
 * WhyNotBareFileName looks for empty and folder names, then for forbidden characters, and last
 * asks IsDeviceName.
 */
#include "keymaps/file_names.h"

#include <array>

namespace kavolt {
namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Windows opens these as devices whatever the folder and the extension ("NUL.jpg" included).
bool IsDeviceName(std::u16string_view name) {
  // Cuts at the first dot, not the last, then drops trailing spaces: "nul .tar.gz" gives "nul "
  // and then "nul", which matches NUL. A name without a dot is taken whole.
  std::u16string_view stem = name.substr(0, name.find(u'.'));
  while (!stem.empty() && stem.back() == u' ')
    stem.remove_suffix(1);
  std::u16string upper;
  for (char16_t c : stem)
    upper += Upper(c);
  static constexpr std::array<std::u16string_view, 6> kDevices = {u"CON", u"PRN",    u"AUX",
                                                                  u"NUL", u"CONIN$", u"CONOUT$"};
  for (std::u16string_view device : kDevices) {
    if (upper == device) return true;
  }
  // COM0 to COM9 and LPT0 to LPT9, and with a superscript digit.
  if (upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT"))) {
    const char16_t digit = upper[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
  }
  return false;
}

}  // namespace

// An empty result means that no objection was found; otherwise the text is the reason.
std::string WhyNotBareFileName(std::u16string_view name) {
  if (name.empty()) return "it is empty";
  if (name == u"." || name == u"..") return "it names a folder";
  for (char16_t c : name) {
    if (c == u'/' || c == u'\\') return "it names a folder or a share";
    if (c == u':') return "it names a drive or a stream";
    if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' || c == u'*')
      return "it holds a character no file name may hold";
  }
  if (IsDeviceName(name)) return "it names a device";
  return {};
}

}  // namespace kavolt
