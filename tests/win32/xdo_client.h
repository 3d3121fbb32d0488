// Asks tests/wine/run.sh to run xdotool against our window, and keeps this thread's messages
// flowing meanwhile: the low-level hooks run on this thread only while it waits for messages.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kavolt {

class XdoClient {
 public:
  // window_title: the window xdotool focuses before each request; "%1" in a request names it.
  explicit XdoClient(std::string window_title) : title_(std::move(window_title)) {
    const char* folder = std::getenv("KAVOLT_XDO_DIR");
    folder_ = folder ? folder : ".";
  }

  // Runs "xdotool <arguments>" and returns once it is done; false after a minute.
  bool Run(const std::string& arguments) {
    const std::filesystem::path request = folder_ / "request";
    const std::filesystem::path done = folder_ / "done";
    std::filesystem::remove(done);
    {
      std::ofstream out(folder_ / "request.tmp", std::ios::binary);
      out << title_ << '\n' << arguments << '\n';
    }
    std::filesystem::rename(folder_ / "request.tmp", request);
    return PumpUntil([&] { return std::filesystem::exists(done); }, std::chrono::seconds(60));
  }

  // Handles messages until condition holds or the time is up; answers the condition.
  static bool PumpUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
    }
    return true;
  }

 private:
  std::string title_;
  std::filesystem::path folder_;
};

}  // namespace kavolt
