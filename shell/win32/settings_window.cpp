/*
 * Runs a modal dialog that moves a SettingsChoices value into standard controls and back out.
 * ShowModal hands the object to the dialog as its start parameter; Procedure stores it with the
 * dialog and passes messages on to OnMessage. Show fills the controls from the host at the start
 * and Read rebuilds the choices from them on OK, so in between the controls themselves hold the
 * user's edits. The layouts on offer depend on the selected language, so the language box has to
 * be filled before the layout box.
 */
#include "shell/win32/settings_window.h"

#include <string>

#include "engine/utf.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_errors.h"
#include "shell/win32/settings_ids.h"

namespace kavolt::win32 {
namespace {

// The buffer has one unit more than the text because GetWindowTextW also writes a terminating
// null. Its result leaves the null out and trims the string: four characters need a buffer of 5
// and end as a string of 4.
std::u16string ControlText(HWND dialog, int control) {
  HWND window = ::GetDlgItem(dialog, control);
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return std::u16string(text.begin(), text.end());
}

// Serves list boxes and combo boxes alike: the caller passes the pair of messages that ask for an
// item's length and its text.
std::u16string ListText(HWND list, UINT length_message, UINT text_message, WPARAM i) {
  const LRESULT length = ::SendMessageW(list, length_message, i, 0);
  // LB_ERR and CB_ERR are both -1, which must not reach the cast to size_t below.
  if (length < 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(list, text_message, i, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return std::u16string(text.begin(), text.end());
}

std::u16string ComboSelection(HWND dialog, int control) {
  HWND combo = ::GetDlgItem(dialog, control);
  const LRESULT i = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (i == CB_ERR) return {};
  return ListText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(i));
}

// Replaces the items of the box and selects the one equal to selected. Without a match chosen
// stays 0, the first item; among equal items the last one wins.
void FillCombo(HWND dialog, int control, const std::vector<std::u16string>& items,
               const std::u16string& selected) {
  HWND combo = ::GetDlgItem(dialog, control);
  ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  WPARAM chosen = 0;
  for (const std::u16string& item : items) {
    const std::wstring text = Wide(item);
    const LRESULT i =
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (item == selected) chosen = static_cast<WPARAM>(i);
  }
  if (!items.empty()) ::SendMessageW(combo, CB_SETCURSEL, chosen, 0);
}

void Check(HWND dialog, int control, bool checked) {
  ::CheckDlgButton(dialog, control, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND dialog, int control) {
  return ::IsDlgButtonChecked(dialog, control) == BST_CHECKED;
}

}  // namespace

void SettingsWindow::ShowModal(SettingsHost& host) {
  host_ = &host;
  ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KAVOLT_SETTINGS_DIALOG), nullptr,
                    Procedure, reinterpret_cast<LPARAM>(this));
  // DialogBoxParamW returns after the dialog has ended, so its handle is stale. With dialog_ null,
  // BringToFront does nothing.
  dialog_ = nullptr;
  host_ = nullptr;
}

void SettingsWindow::BringToFront() {
  if (dialog_ == nullptr) return;
  ::ShowWindow(dialog_, SW_RESTORE);
  ::SetForegroundWindow(dialog_);
}

INT_PTR CALLBACK SettingsWindow::Procedure(HWND dialog, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<SettingsWindow*>(lparam);
    ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    self->dialog_ = dialog;
  }
  auto* self = reinterpret_cast<SettingsWindow*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG has stored the pointer.
  // FALSE leaves them to the default dialog handling.
  if (self == nullptr) return FALSE;
  return static_cast<INT_PTR>(GuardWindowProcedure(
      [&] { return static_cast<LRESULT>(self->OnMessage(message, wparam, lparam)); }, FALSE));
}

INT_PTR SettingsWindow::OnMessage(UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Show(host_->CurrentSettings());
      ::SetForegroundWindow(dialog_);
      return TRUE;  // the first control, the hot key, takes the focus
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK: {
          // No value means that the host accepted the choices. Otherwise the text is its reason,
          // in UTF-8, and the edits are still in the controls for another try.
          const std::optional<std::string> refused = host_->ApplySettings(Read());
          if (!refused) {
            ::EndDialog(dialog_, IDOK);
            return TRUE;
          }
          ::MessageBoxW(dialog_, Wide(Utf8ToUtf16(*refused)).c_str(), L"Kavolt Writer Settings",
                        MB_OK | MB_ICONERROR);
          return TRUE;
        }
        // Esc and the close box arrive here too. Nothing is read back, so the edits go away with
        // the controls.
        case IDCANCEL:
          ::EndDialog(dialog_, IDCANCEL);
          return TRUE;
        case KAVOLT_SETTINGS_REMOVE:
          RemoveSelectedApplication();
          return TRUE;
        // Takes effect at once, so a later Cancel does not bring the words back.
        case KAVOLT_SETTINGS_FORGET:
          host_->ForgetLearnedWordsNow();
          ::MessageBoxW(dialog_, L"The learned words are forgotten.", L"Kavolt Writer Settings",
                        MB_OK | MB_ICONINFORMATION);
          return TRUE;
        case KAVOLT_SETTINGS_LANGUAGE:
          // The box has already taken the new selection when CBN_SELCHANGE arrives, so ShowLayouts
          // reads the new language from it.
          if (HIWORD(wparam) == CBN_SELCHANGE) ShowLayouts(u"");
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// Meant to run once per dialog: the always-off list is appended to without being cleared, so a
// second call would list its applications twice.
void SettingsWindow::Show(const SettingsChoices& choices) {
  ::SetDlgItemTextW(dialog_, KAVOLT_SETTINGS_HOT_KEY, Wide(Utf8ToUtf16(choices.hot_key)).c_str());
  Check(dialog_, KAVOLT_SETTINGS_START_AT_SIGN_IN, choices.start_at_sign_in);
  Check(dialog_, KAVOLT_SETTINGS_REMEMBER, choices.remember_per_application);
  Check(dialog_, KAVOLT_SETTINGS_FULL_SCREEN, choices.off_in_full_screen);
  HWND list = ::GetDlgItem(dialog_, KAVOLT_SETTINGS_ALWAYS_OFF);
  for (const std::u16string& application : choices.always_off) {
    const std::wstring text = Wide(application);
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  Check(dialog_, KAVOLT_SETTINGS_CANDIDATES, choices.candidates);
  Check(dialog_, KAVOLT_SETTINGS_LEARN_WORDS, choices.learn_words);
  std::vector<std::u16string> digits;
  std::u16string digits_chosen;
  // The box holds texts while the settings hold a value, so the text belonging to the current
  // value is looked up here. Read does the reverse.
  for (const DigitsChoice& choice : kDigitsChoices) {
    digits.emplace_back(choice.text);
    if (choice.digits == choices.digits) digits_chosen = digits.back();
  }
  FillCombo(dialog_, KAVOLT_SETTINGS_DIGITS, digits, digits_chosen);
  FillCombo(dialog_, KAVOLT_SETTINGS_LANGUAGE, host_->SettingsLanguages(), choices.language);
  // Called directly because CB_SETCURSEL, which FillCombo uses, sends no CBN_SELCHANGE.
  ShowLayouts(choices.layout);
}

void SettingsWindow::ShowLayouts(const std::u16string& layout) {
  FillCombo(dialog_, KAVOLT_SETTINGS_LAYOUT,
            host_->SettingsLayoutsOf(ComboSelection(dialog_, KAVOLT_SETTINGS_LANGUAGE)), layout);
}

// The counterpart of Show: a setting that is added to one needs its line in the other, or OK would
// hand back the default value instead of the user's.
SettingsChoices SettingsWindow::Read() const {
  SettingsChoices choices;
  choices.hot_key = Utf16ToUtf8(ControlText(dialog_, KAVOLT_SETTINGS_HOT_KEY));
  choices.start_at_sign_in = Checked(dialog_, KAVOLT_SETTINGS_START_AT_SIGN_IN);
  choices.remember_per_application = Checked(dialog_, KAVOLT_SETTINGS_REMEMBER);
  choices.off_in_full_screen = Checked(dialog_, KAVOLT_SETTINGS_FULL_SCREEN);
  HWND list = ::GetDlgItem(dialog_, KAVOLT_SETTINGS_ALWAYS_OFF);
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    choices.always_off.push_back(ListText(list, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(i)));
  }
  choices.candidates = Checked(dialog_, KAVOLT_SETTINGS_CANDIDATES);
  choices.learn_words = Checked(dialog_, KAVOLT_SETTINGS_LEARN_WORDS);
  const std::u16string digits = ComboSelection(dialog_, KAVOLT_SETTINGS_DIGITS);
  for (const DigitsChoice& choice : kDigitsChoices) {
    // Without a match, digits keeps the value that SettingsChoices starts with.
    if (choice.text == digits) choices.digits = choice.digits;
  }
  choices.language = ComboSelection(dialog_, KAVOLT_SETTINGS_LANGUAGE);
  choices.layout = ComboSelection(dialog_, KAVOLT_SETTINGS_LAYOUT);
  return choices;
}

// Changes just the list box; the host learns of it when OK calls Read.
void SettingsWindow::RemoveSelectedApplication() {
  HWND list = ::GetDlgItem(dialog_, KAVOLT_SETTINGS_ALWAYS_OFF);
  const LRESULT i = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (i == LB_ERR) return;
  ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
  // Selects a neighbour so that the button can be pressed repeatedly. Of three items, removing
  // item 0 selects the new item 0; removing item 2 leaves a count of 2, so item 1 is selected.
  const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  if (count > 0)
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i < count ? i : count - 1), 0);
}

}  // namespace kavolt::win32
