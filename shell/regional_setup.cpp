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
  // Once a run: two copies would talk to the user at once.
  bool started = false;
  auto start_installer = [&] {
    if (started) return;
    started = true;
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
  // Prereq.exe finds out whether Windows supports Indian scripts and says so: nothing is
  // known here yet.
  platform.MessageBoxW(application.Handle,
                       u"Kavolt Writer needs Windows' support for Indian scripts. Prereq.exe is "
                       u"checking it now and will say what to do. Start Kavolt Writer again "
                       u"afterwards.",
                       application.Title, kMbOk);
  application.Terminate();
}

}  // namespace kavolt
