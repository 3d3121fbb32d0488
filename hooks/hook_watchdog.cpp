#include "hooks/hook_watchdog.h"

#include <algorithm>

#include "hooks/hook_library_abi.h"

namespace kavolt {
namespace {

constexpr std::uintptr_t kTimerId = 1;
constexpr std::uint32_t kKeyEventKeyUp = 2;   // KEYEVENTF_KEYUP
constexpr std::uint32_t kMouseEventMove = 1;  // MOUSEEVENTF_MOVE, relative

// Tick counts wrap after 49.7 days, so times are compared by their difference.

}  // namespace

std::function<void()> HookWatchdog::KeyboardProbe(Platform& platform) {
  return [&platform] {
    platform.keybd_event(bus::kWatchdogProbeKey, 0, kKeyEventKeyUp, bus::kWatchdogProbe);
  };
}

std::function<void()> HookWatchdog::MouseProbe(Platform& platform) {
  return [&platform] { platform.mouse_event(kMouseEventMove, 0, 0, 0, bird::kWatchdogProbe); };
}

HookWatchdog::HookWatchdog(Platform& platform, std::function<std::uint32_t()> last_hook_call,
                           std::function<void()> restart)
    : HookWatchdog(platform, {WatchedHook{std::move(last_hook_call), KeyboardProbe(platform),
                                          std::move(restart)}}) {}

HookWatchdog::HookWatchdog(Platform& platform, std::vector<WatchedHook> hooks)
    : platform_(platform) {
  for (WatchedHook& hook : hooks)
    watches_.push_back(Watch{std::move(hook), {}, {}, {}});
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
  const std::uint32_t now = platform_.GetTickCount();
  bool seen = false;
  for (Watch& watch : watches_) {
    const std::uint32_t last_call = watch.hook.last_call();
    if (watch.probe_sent && !TickIsLater(*watch.probe_sent, last_call)) {
      // The hook was called for its probe, or after it: it is there.
      watch.probe_sent.reset();
      watch.probe_answered = now;
    }
    if (!TickIsLater(input, last_call)) {  // the hook was called for it, or after it
      watch.probe_sent.reset();
      seen = true;
    }
  }
  // Unseen only for a moment: its hook call may still be on the way.
  const bool unseen = !seen && now - input >= kUnseenForMs;
  const bool probing =
      std::any_of(watches_.begin(), watches_.end(), [](const Watch& w) { return w.probe_sent; });
  if (!unseen && !probing) return;
  // Windows keeps input to a window above our integrity level from our hooks, by design.
  if (platform_.RunsAboveOurIntegrity(platform_.GetForegroundWindow())) {
    for (Watch& watch : watches_)
      watch.probe_sent.reset();
    return;
  }
  const int restarts = restarts_;
  for (Watch& watch : watches_)
    JudgeProbe(watch, now);
  // A hook just restarted has its chance before it is asked again.
  if (!unseen || restarts_ != restarts) return;
  for (Watch& watch : watches_) {
    if (watch.probe_sent) continue;
    if (watch.probe_answered && now - *watch.probe_answered < kRestartSpacingMs) continue;
    watch.probe_sent = now;
    ++probes_;
    watch.hook.probe();
  }
}

void HookWatchdog::JudgeProbe(Watch& watch, std::uint32_t now) {
  if (!watch.probe_sent || now - *watch.probe_sent < kProbeAnswerMs) return;
  if (watch.last_restart && now - *watch.last_restart < kRestartSpacingMs) return;
  watch.probe_sent.reset();
  watch.last_restart = now;
  ++restarts_;
  watch.hook.restart();
}

}  // namespace kavolt
