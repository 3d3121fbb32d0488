/*
 * Errors thrown by a guarded command end up as text in a platform message box, while termination
 * is a flag plus a posted quit message.
 */
#include "ui_model/application.h"

#include "engine/utf.h"

namespace kavolt {

std::u16string ErrorBoxText(std::u16string_view message) {
  std::u16string text(message);
  // "Disk full" gains a period, "Stop!" does not; back() needs the empty check first.
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

void TApplication::Terminate() {
  terminated_ = true;
  platform_.PostQuitMessage(0);
}

void TApplication::ShowException(const std::string& message) {
  platform_.MessageBoxW(0, ErrorBoxText(Utf8ToUtf16(message)), Title, kMbOk | kMbIconError);
}

void TApplication::Guard(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowException(error.what());
  } catch (...) {
    // A thrown value not derived from std::exception offers no what() to show.
    ShowException("An unknown error was raised");
  }
}

}  // namespace kavolt
