#include "tests/support/hooked_typing_rig.h"

#include "engine/virtual_keys.h"
#include "engine/window_policy.h"

namespace kavolt::testing {
namespace {

constexpr unsigned kWmKeyDown = 0x100, kWmKeyUp = 0x101, kWmSysKeyDown = 0x104, kWmSysKeyUp = 0x105;

}  // namespace

HookedTypingRig::HookedTypingRig(KeymapTable keymap, std::u16string window_class,
                                 std::u16string title)
    : keys(platform, {},
           [this](TObject& sender, TMouseStates states) { path.OnMouse(sender, states); }) {
  editor = SimulatedEditor(PolicyForWindow(window_class, [&] { return title; }));
  platform.AddWindow(kTarget, std::move(window_class), std::move(title));
  platform.AddWindow(kOtherWindow, u"Edit", u"");
  desktop.AddWindow(kTarget, editor);
  desktop.AddWindow(kOtherWindow, other_editor);
  desktop.BringToFront(kTarget);
  platform.SetToggled(vk::kScroll, true);
  platform.on_send_input = [this](const KeyboardInput& input) { desktop.Apply(input); };
  bus.Install(platform, "/program/Bus.dll");
  key_hook.SetLowLevelHook(true);
  key_hook.OnKey = [this](TObject& sender, TKeyStates states, TKeyNames names) {
    path.OnKey(sender, states, names);
  };
  key_hook.Start_KeyHook();
  engine.MakeActive(std::move(keymap));
  keys.on_raw_key = [this](bool down, const TKbDllHookStruct& record) {
    // Alt held makes it a system key, as Windows reports it.
    const bool alt = platform.KeyStateByte(vk::kMenu) & 0x80;
    const unsigned message =
        alt ? (down ? kWmSysKeyDown : kWmSysKeyUp) : (down ? kWmKeyDown : kWmKeyUp);
    const auto key = static_cast<std::uint16_t>(record.vkCode);
    const char16_t typed = keys.NamesFor(key).KeyChar;
    desktop.UserKey(down);
    if (!bus::Reports(record, key_hook.HookInjected())) {
      desktop.PassKey(key, down, typed);  // as the library lets it through
      return;
    }
    bus.record = record;
    platform.SendMessage(key_hook.WindowHandle(), key_hook.UserHookMsg(), message, 0);
    // What the library does not withhold reaches the application.
    if (!bus.withholding) {
      desktop.PassKey(key, down, typed);
    }
  };
}

}  // namespace kavolt::testing
