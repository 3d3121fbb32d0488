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
// otherwise first sends each hook a probe of its own that only that hook answers (a key for the
// keyboard hook, a pointer move of no distance for the mouse hook): it restarts a hook only
// when its probe, too, goes unanswered. Each hook is judged by its own calls: a keyboard hook
// that hears every key says nothing of a mouse hook that is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

  // One hook: the tick count of its latest call, the probe only it answers, and what stops and
  // starts it.
  struct WatchedHook {
    std::function<std::uint32_t()> last_call;
    std::function<void()> probe;
    std::function<void()> restart;
  };
  // The probes: the release of an unassigned key, and a pointer move of no distance, each
  // marked for the hook library to note as a call and swallow.
  static std::function<void()> KeyboardProbe(Platform& platform);
  static std::function<void()> MouseProbe(Platform& platform);

  // The timer starts at once.
  HookWatchdog(Platform& platform, std::vector<WatchedHook> hooks);
  // The keyboard hook alone.
  HookWatchdog(Platform& platform, std::function<std::uint32_t()> last_hook_call,
               std::function<void()> restart);
  ~HookWatchdog();
  HookWatchdog(const HookWatchdog&) = delete;
  HookWatchdog& operator=(const HookWatchdog&) = delete;

  // One look: when input has gone unseen by every hook for kUnseenForMs, probes each hook, and
  // restarts each whose probe goes unanswered.
  void Check();

  WindowHandle Window() const { return window_; }
  int Restarts() const { return restarts_; }
  int Probes() const { return probes_; }

 private:
  struct Watch {
    WatchedHook hook;
    std::optional<std::uint32_t> last_restart;  // its tick count
    std::optional<std::uint32_t> probe_sent;    // unanswered yet
    std::optional<std::uint32_t> probe_answered;
  };
  // Restarts the hook if its probe has gone unanswered long enough.
  void JudgeProbe(Watch& watch, std::uint32_t now);

  Platform& platform_;
  std::vector<Watch> watches_;
  WindowHandle window_ = 0;
  bool timer_running_ = false;
  int restarts_ = 0;
  int probes_ = 0;
};

}  // namespace kavolt
