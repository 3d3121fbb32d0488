/*
 * Wraps a hidden window whose procedure turns the hook's message into a handler call and stops
 * every exception there, so none unwinds into the caller of the window procedure.
 */
#include "hooks/hook_window.h"

#include <exception>

namespace kavolt {

HookWindow::HookWindow(Platform& platform, ErrorReporter& errors, std::uint32_t message,
                       std::string unknown_error, EventHandler on_event)
    : platform_(platform),
      errors_(errors),
      message_(message),
      unknown_error_(std::move(unknown_error)),
      on_event_(std::move(on_event)) {
  // Created last, so the handler and message are already set if a message arrives during creation;
  // the callback keeps this object's address.
  handle_ = platform_.AllocateHWnd(
      [this](unsigned message_id, std::uintptr_t wparam, std::intptr_t lparam) {
        return Procedure(message_id, wparam, lparam);
      });
}

HookWindow::~HookWindow() { platform_.DeallocateHWnd(handle_); }

std::intptr_t HookWindow::Procedure(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message != message_) return platform_.DefWindowProcW(handle_, message, wparam, lparam);
  // Stays 0 unless the handler writes it, even when it throws.
  std::intptr_t reply = 0;
  try {
    on_event_(wparam, lparam, reply);
  } catch (const std::exception& error) {
    errors_.ReportError(error.what());
  } catch (...) {
    errors_.ReportError(unknown_error_);
  }
  return reply;
}

}  // namespace kavolt
