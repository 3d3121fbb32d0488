#include "tests/support/hooked_typing_rig.h"

#include "engine/virtual_keys.h"

namespace kavolt::testing {
namespace {

constexpr unsigned kWmKeyDown = 0x100, kWmKeyUp = 0x101, kWmSysKeyDown = 0x104, kWmSysKeyUp = 0x105;

}  // namespace

HookedTypingRig::HookedTypingRig(KeymapTable keymap, std::u16string window_class,
                                 std::u16string title)
    : keys(platform, {}) {
  const bool enps = window_class == u"ThunderRT6FormDC" && title == u"ENPS";
  editor = SimulatedEditor(output.WindowKindOf(window_class), enps);
  platform.AddWindow(kTarget, std::move(window_class), std::move(title));
  platform.SetForeground(kTarget);
  platform.SetToggled(vk::kScroll, true);
  platform.on_send_input = [this](const KeyboardInput& input) { editor.Apply(input); };
  bus.Install(platform, "/program/Bus.dll");
  key_hook.SetLowLevelHook(true);
  key_hook.OnKey = [this](TObject& sender, TKeyStates states, TKeyNames names) {
    engine.OnKeyPressed(sender, states, names);
  };
  key_hook.Start_KeyHook();
  engine.MakeActive(std::move(keymap));
  keys.on_raw_key = [this](bool down, const TKbDllHookStruct& record) {
    // Alt held makes it a system key, as Windows reports it.
    const bool alt = platform.KeyStateByte(vk::kMenu) & 0x80;
    const unsigned message =
        alt ? (down ? kWmSysKeyDown : kWmSysKeyUp) : (down ? kWmKeyDown : kWmKeyUp);
    const char16_t typed = keys.NamesFor(static_cast<std::uint16_t>(record.vkCode)).KeyChar;
    bus.record = record;
    platform.SendMessage(key_hook.WindowHandle(), key_hook.UserHookMsg(), message, 0);
    // What the library does not withhold reaches the application.
    if (down && !bus.withholding) {
      editor.ApplyTypedKey(static_cast<std::uint16_t>(record.vkCode), typed,
                           alt || (platform.KeyStateByte(vk::kControl) & 0x80));
    }
  };
}

}  // namespace kavolt::testing
