#include "platform/win32/window_errors.h"

namespace kavolt::win32 {
namespace {

std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

}  // namespace

void SetWindowErrorHandler(std::function<void(const std::string&)> handler) {
  Handler() = std::move(handler);
}

void ReportWindowError(const std::string& message) {
  // A copy: the handler may run a message loop that replaces it.
  const std::function<void(const std::string&)> handler = Handler();
  if (!handler) return;
  try {
    handler(message);
  } catch (...) {
    // Nothing more can be done from inside a window procedure.
  }
}

}  // namespace kavolt::win32
