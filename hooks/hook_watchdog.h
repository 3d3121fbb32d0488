// Windows removes a low-level hook that keeps it waiting longer than LowLevelHooksTimeout, and
// from Windows 7 on it says nothing: keys then reach applications untransliterated. The
// watchdog notices the silence that follows (input reached the system, GetLastInputInfo says,
// but none of our hooks was called for it) and has the hooks restarted, quietly. It looks on a
// timer of its own hidden window, never from inside a hook.
//
// Silence alone proves nothing: Windows calls no hook of ours for input to a window that runs
// above us (an elevated console, Task Manager), and another program's hook (a remote-desktop
// client's) may swallow keys before ours sees them. Restarting then would put our hook in front
// of theirs every few seconds. So the watchdog stays quiet while such a window is in front, and
// otherwise first sends a probe of its own that only our keyboard hook answers: it restarts
// only when the probe, too, goes unanswered.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/platform.h"

namespace kavolt {

// Tick counts wrap after 49.7 days: a is later than b when it is less than half the range ahead.
inline bool TickIsLater(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) > 0;
}

class HookWatchdog {
 public:
  static constexpr unsigned kCheckIntervalMs = 250;
  // A running hook is called within LowLevelHooksTimeout of the input (300 ms by default), or
  // never: input unseen for longer means the hooks are gone.
  static constexpr std::uint32_t kUnseenForMs = 500;
  // Restarts that do not bring the calls back (a hook that cannot start, input that no hook of
  // ours is for) are not repeated faster than this, nor probes that were answered.
  static constexpr std::uint32_t kRestartSpacingMs = 2000;
  // How long a running hook has to answer the probe.
  static constexpr std::uint32_t kProbeAnswerMs = 250;

  // last_hook_call: the tick count of the latest call of any of our hooks; restart: stops and
  // starts them. The timer starts at once.
  HookWatchdog(Platform& platform, std::function<std::uint32_t()> last_hook_call,
               std::function<void()> restart);
  ~HookWatchdog();
  HookWatchdog(const HookWatchdog&) = delete;
  HookWatchdog& operator=(const HookWatchdog&) = delete;

  // One look: when input has gone unseen for kUnseenForMs, probes the hook, and restarts the
  // hooks when the probe goes unanswered.
  void Check();

  WindowHandle Window() const { return window_; }
  int Restarts() const { return restarts_; }
  int Probes() const { return probes_; }

 private:
  Platform& platform_;
  std::function<std::uint32_t()> last_hook_call_;
  std::function<void()> restart_;
  WindowHandle window_ = 0;
  bool timer_running_ = false;
  std::optional<std::uint32_t> last_restart_;  // its tick count
  std::optional<std::uint32_t> probe_sent_;    // unanswered yet
  std::optional<std::uint32_t> probe_answered_;
  int restarts_ = 0;
  int probes_ = 0;
};

}  // namespace kavolt
