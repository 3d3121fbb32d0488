#include "hooks/hook_watchdog.h"

#include "hooks/hook_library_abi.h"

namespace kavolt {
namespace {

constexpr std::uintptr_t kTimerId = 1;
constexpr std::uint32_t kKeyEventKeyUp = 2;  // KEYEVENTF_KEYUP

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
  const std::uint32_t last_call = last_hook_call_();
  const std::uint32_t now = platform_.GetTickCount();
  if (probe_sent_ && !TickIsLater(*probe_sent_, last_call)) {
    // The hook was called for the probe, or after it: it is there, and the input it missed
    // went to someone else.
    probe_sent_.reset();
    probe_answered_ = now;
    return;
  }
  if (!TickIsLater(input, last_call)) {  // a hook was called for it, or after it
    probe_sent_.reset();
    return;
  }
  if (now - input < kUnseenForMs) return;  // its hook call may still be on the way
  // Windows keeps input to a window above our integrity level from our hooks, by design.
  if (platform_.RunsAboveOurIntegrity(platform_.GetForegroundWindow())) {
    probe_sent_.reset();
    return;
  }
  if (!probe_sent_) {
    if (probe_answered_ && now - *probe_answered_ < kRestartSpacingMs) return;
    probe_sent_ = now;
    ++probes_;
    platform_.keybd_event(bus::kWatchdogProbeKey, 0, kKeyEventKeyUp, bus::kWatchdogProbe);
    return;
  }
  if (now - *probe_sent_ < kProbeAnswerMs) return;
  if (last_restart_ && now - *last_restart_ < kRestartSpacingMs) return;
  probe_sent_.reset();
  last_restart_ = now;
  ++restarts_;
  restart_();
}

}  // namespace kavolt
