#include "hooks/hook_watchdog.h"

namespace kavolt {
namespace {

constexpr unsigned kWmTimer = 0x0113;
constexpr std::uintptr_t kTimerId = 1;

// Tick counts wrap after 49.7 days, so times are compared by their difference.

}  // namespace

HookWatchdog::HookWatchdog(Platform& platform, std::function<std::uint32_t()> last_hook_call,
                           std::function<void()> restart)
    : platform_(platform),
      last_hook_call_(std::move(last_hook_call)),
      restart_(std::move(restart)) {
  window_ =
      platform_.AllocateHWnd([this](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
        if (message == kWmTimer && wparam == kTimerId) {
          Check();
          return std::intptr_t{0};
        }
        return platform_.DefWindowProcW(window_, message, wparam, lparam);
      });
  timer_running_ = platform_.SetTimer(window_, kTimerId, kCheckIntervalMs);
}

HookWatchdog::~HookWatchdog() {
  if (timer_running_) platform_.KillTimer(window_, kTimerId);
  platform_.DeallocateHWnd(window_);
}

void HookWatchdog::Check() {
  std::uint32_t input = 0;
  if (!platform_.GetLastInputInfo(input)) return;
  if (!TickIsLater(input, last_hook_call_())) return;  // a hook was called for it, or after it
  const std::uint32_t now = platform_.GetTickCount();
  if (now - input < kUnseenForMs) return;  // its hook call may still be on the way
  if (last_restart_ && now - *last_restart_ < kRestartSpacingMs) return;
  last_restart_ = now;
  ++restarts_;
  restart_();
}

}  // namespace kavolt
