// A hook library, loaded by its full path with every one of its exports, or not at all.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>

#include "platform/platform.h"

namespace kavolt {

class HookLibrary {
 public:
  HookLibrary(Libraries& platform, std::filesystem::path path)
      : platform_(platform), path_(std::move(path)) {}
  HookLibrary(const HookLibrary&) = delete;
  HookLibrary& operator=(const HookLibrary&) = delete;

  // Loads the library and looks up the names in their order; when any is missing the library
  // is released again. False when it is held already, cannot be loaded or lacks an export.
  template <std::size_t N>
  bool Load(const char* const (&names)[N], std::array<void*, N>& found) {
    if (module_) return false;
    const ModuleHandle module = platform_.LoadLibraryW(path_);
    if (!module) return false;
    bool all = true;
    for (std::size_t i = 0; i < N; ++i) {
      found[i] = platform_.GetProcAddress(module, names[i]);
      all = all && found[i];
    }
    if (!all) {
      platform_.FreeLibrary(module);
      return false;
    }
    module_ = module;
    return true;
  }

  // Releases the library; false when none is held.
  bool Unload() {
    if (!module_) return false;
    platform_.FreeLibrary(module_);
    module_ = 0;
    return true;
  }

  bool Loaded() const { return module_ != 0; }

  // An export as the function it is.
  template <typename Function>
  static Function As(void* address) {
    return reinterpret_cast<Function>(address);
  }

 private:
  Libraries& platform_;
  std::filesystem::path path_;
  ModuleHandle module_ = 0;
};

}  // namespace kavolt
