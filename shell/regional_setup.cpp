#include "shell/regional_setup.h"

#include <stdexcept>

namespace kavolt {
namespace {

// Trims leading and trailing spaces and control characters.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ')
    text.remove_suffix(1);
  return text;
}

}  // namespace

void SetupRegionalLanguage(Platform& platform, TApplication& application,
                           const std::filesystem::path& program_folder) {
  const std::u16string installer = (program_folder / "Prereq.exe").u16string();
  auto start_installer = [&] {
    platform.ShellExecuteW(application.Handle, u"open", installer, kSwShowNormal);
  };

  const RegistryValue locales =
      platform.RegQueryValueExW(RegistryRoot::CurrentUser, kUserSetupKey, u"Locales");
  switch (locales.kind) {
    case RegistryValue::Kind::Text:
      if (Trimmed(locales.text) == u"0") start_installer();
      break;
    case RegistryValue::Kind::NoKey:
    case RegistryValue::Kind::NoValue:
      start_installer();
      break;
    case RegistryValue::Kind::Number:
    case RegistryValue::Kind::OtherType:
      throw std::runtime_error("Invalid data type for 'Locales'");
  }

  const RegistryValue indian =
      platform.RegQueryValueExW(RegistryRoot::LocalMachine, kLanguagePackKey, u"INDIAN");
  const bool ready = indian.kind == RegistryValue::Kind::Number && indian.number == 4;
  if (ready) return;
  start_installer();
  platform.MessageBoxW(application.Handle,
                       u"Regional Language Settings Enabled for Indian Languages\nRestart your "
                       u"Computer",
                       application.Title, kMbOk);
  application.Terminate();
}

}  // namespace kavolt
