/*
 * Plain functions with the hook libraries' signatures play the exports. A function pointer carries
 * no object, so each one reaches the live FakeBus or FakeBird through that type's static current
 * pointer. An export that starts, stops or changes a hook writes its arguments into calls and then
 * answers, in part with results the test set beforehand. Install collects the function addresses
 * under their export names, leaves out the names in missing and gives the rest to FakePlatform,
 * whose GetProcAddress later hands them to the program.
 */
#include "tests/support/fake_hook_libraries.h"

#include <cstdio>

namespace kavolt::testing {
namespace {

// Writes one digit per filter in the order listed below, so DisableMouse and BlockWheel alone give
// "100000010". Changing the order changes the recorded text of Start and UpdateHook.
std::string Flags(const TMouseHookFilters& f) {
  std::string text;
  for (bool flag :
       {f.DisableMouse, f.HidePointer, f.InvertPointer, f.WrapPointer, f.BlockLeftButton,
        f.BlockRightButton, f.BlockMiddleButton, f.BlockWheel, f.SwapButtons}) {
    text += flag ? '1' : '0';
  }
  return text;
}

// A fake of the matching type must be alive when an export runs: its constructor sets current, its
// destructor clears it, and nothing here checks for null.
FakeBus& Bus() { return *FakeBus::current; }
FakeBird& Bird() { return *FakeBird::current; }

// With window 0x1000, message 1124 and disable 0 this records "Start(0x1000,1124,0)". Unlike
// BusStartLL it leaves withholding alone.
HookBool KAVOLT_STDCALL BusStart(std::uintptr_t window, std::uint32_t message, HookBool disable) {
  Bus().calls.push_back("Start(" + Hex(window) + "," + std::to_string(message) + "," +
                        std::to_string(disable) + ")");
  return Bus().start_result;
}
HookBool KAVOLT_STDCALL BusStop() {
  Bus().calls.push_back("Stop()");
  return Bus().stop_result;
}
HookBool KAVOLT_STDCALL BusUpdateHook(HookBool disable) {
  Bus().calls.push_back("UpdateHook(" + std::to_string(disable) + ")");
  return Bus().update_result;
}
HookBool KAVOLT_STDCALL BusStartLL(std::uintptr_t window, std::uint32_t message, HookBool disable,
                                   HookBool injected) {
  Bus().calls.push_back("StartLL(" + Hex(window) + "," + std::to_string(message) + "," +
                        std::to_string(disable) + "," + std::to_string(injected) + ")");
  // Set whatever start_result says, so a start scripted to fail still changes it.
  Bus().withholding = disable != 0;
  return Bus().start_result;
}
HookBool KAVOLT_STDCALL BusStopLL() {
  Bus().calls.push_back("StopLL()");
  return Bus().stop_result;
}
HookBool KAVOLT_STDCALL BusUpdateHookLL(HookBool disable, HookBool injected) {
  Bus().calls.push_back("UpdateHookLL(" + std::to_string(disable) + "," + std::to_string(injected) +
                        ")");
  Bus().withholding = disable != 0;
  return Bus().update_result;
}
const TKbDllHookStruct* KAVOLT_STDCALL BusGetDataLL() {
  Bus().calls.push_back("GetDataLL()");
  // Points into the fake itself, so a record the test edits later shows through a pointer fetched
  // earlier.
  return &Bus().record;
}
std::uint32_t KAVOLT_STDCALL BusLastEventTime() { return Bus().last_event_time; }

HookBool KAVOLT_STDCALL BirdStart(std::uintptr_t window, std::uint32_t message,
                                  TMouseHookFilters filters) {
  Bird().calls.push_back("Start(" + Hex(window) + "," + std::to_string(message) + "," +
                         Flags(filters) + ")");
  return Bird().start_result;
}
HookBool KAVOLT_STDCALL BirdStop() {
  Bird().calls.push_back("Stop()");
  return 1;
}
// Not recorded as a call, unlike BusGetDataLL.
const MouseHookRecord* KAVOLT_STDCALL BirdGetData() { return &Bird().record; }
std::uint32_t KAVOLT_STDCALL BirdLastEventTime() { return Bird().last_event_time; }
HookBool KAVOLT_STDCALL BirdUpdateHook(TMouseHookFilters filters) {
  Bird().calls.push_back("UpdateHook(" + Flags(filters) + ")");
  return 1;
}
void KAVOLT_STDCALL BirdInvertPointer(HookBool x_changed, HookBool y_changed, std::uint16_t* x,
                                      std::uint16_t* last_x, std::uint16_t* y,
                                      std::uint16_t* last_y, HookBool wrap) {
  // Recorded before the writes below, so the text shows the position the caller passed in and not
  // moved_x and moved_y. The last position is only read.
  Bird().calls.push_back("InvertPointer(" + std::to_string(x_changed) + "," +
                         std::to_string(y_changed) + "," + std::to_string(*x) + "," +
                         std::to_string(*last_x) + "," + std::to_string(*y) + "," +
                         std::to_string(*last_y) + "," + std::to_string(wrap) + ")");
  *x = Bird().moved_x;
  *y = Bird().moved_y;
}
void KAVOLT_STDCALL BirdWrapPointer(HookBool at_side, HookBool at_top_or_bottom, std::uint16_t* x,
                                    std::uint16_t* y) {
  Bird().calls.push_back("WrapPointer(" + std::to_string(at_side) + "," +
                         std::to_string(at_top_or_bottom) + "," + std::to_string(*x) + "," +
                         std::to_string(*y) + ")");
  *x = Bird().moved_x;
  *y = Bird().moved_y;
}

// The exports have different signatures but share one map of void pointers. Whoever fetches one
// must cast it back to the exact signature, calling convention included.
template <typename Function>
void* Address(Function function) {
  return reinterpret_cast<void*>(function);
}

std::map<std::string, void*> Without(std::map<std::string, void*> exports,
                                     const std::set<std::string>& missing) {
  // Works on the by-value copy of the map; a name that is not an export is simply ignored.
  for (const std::string& name : missing)
    exports.erase(name);
  return exports;
}

}  // namespace

FakeBus* FakeBus::current = nullptr;
FakeBird* FakeBird::current = nullptr;

// Reads missing once, at this call, so a test must fill it before installing; later changes have
// no effect on the library already offered.
void FakeBus::Install(FakePlatform& platform, const std::filesystem::path& path) const {
  platform.AddLibrary(path, Without({{"KeyboardHook_Start", Address(&BusStart)},
                                     {"KeyboardHook_Stop", Address(&BusStop)},
                                     {"KeyboardHook_UpdateHook", Address(&BusUpdateHook)},
                                     {"KeyboardHook_StartLL", Address(&BusStartLL)},
                                     {"KeyboardHook_StopLL", Address(&BusStopLL)},
                                     {"KeyboardHook_UpdateHookLL", Address(&BusUpdateHookLL)},
                                     {"KeyboardHook_GetDataLL", Address(&BusGetDataLL)},
                                     {"KeyboardHook_LastEventTime", Address(&BusLastEventTime)}},
                                    missing));
}

void FakeBird::Install(FakePlatform& platform, const std::filesystem::path& path) const {
  platform.AddLibrary(path, Without({{"MouseHook_Start", Address(&BirdStart)},
                                     {"MouseHook_Stop", Address(&BirdStop)},
                                     {"MouseHook_GetData", Address(&BirdGetData)},
                                     {"MouseHook_UpdateHook", Address(&BirdUpdateHook)},
                                     {"MouseHook_InvertPointer", Address(&BirdInvertPointer)},
                                     {"MouseHook_WrapPointer", Address(&BirdWrapPointer)},
                                     {"MouseHook_LastEventTime", Address(&BirdLastEventTime)}},
                                    missing));
}

}  // namespace kavolt::testing
