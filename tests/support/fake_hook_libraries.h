// Stand-ins for Bus.dll and Bird.dll: exports with the real signatures, over a state the test
// scripts and reads. FakePlatform hands them out through LoadLibraryW and GetProcAddress.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hooks/hook_library_abi.h"
#include "tests/support/fake_platform.h"

namespace kavolt::testing {

struct FakeBus {
  FakeBus() { current = this; }
  ~FakeBus() { current = nullptr; }
  // Offers the exports (but those named in missing) as the library at path.
  void Install(FakePlatform& platform, const std::filesystem::path& path) const;

  std::vector<std::string> calls;  // "StartLL(0x1000,1124,0,0)", ...
  bool start_result = true;
  bool stop_result = true;
  bool update_result = true;
  TKbDllHookStruct record;  // what GetDataLL points to
  // Whether the hook withholds the key it is handling, as the program last told it (StartLL,
  // UpdateHookLL): the library decides once the hook message has been answered.
  bool withholding = false;
  std::uint32_t last_event_time = 0;  // what LastEventTime answers (not recorded as a call)
  std::set<std::string> missing;

  static FakeBus* current;
};

struct FakeBird {
  FakeBird() { current = this; }
  ~FakeBird() { current = nullptr; }
  void Install(FakePlatform& platform, const std::filesystem::path& path) const;

  std::vector<std::string> calls;
  bool start_result = true;
  MouseHookRecord record;  // what GetData points to
  // What InvertPointer and WrapPointer write back as the current position.
  std::uint16_t moved_x = 100;
  std::uint16_t moved_y = 200;
  std::uint32_t last_event_time = 0;  // what LastEventTime answers (not recorded as a call)
  std::set<std::string> missing;

  static FakeBird* current;
};

}  // namespace kavolt::testing
