// The hidden window a hook library posts one message per event to, made with its component and
// destroyed with it. Other messages get the default handling. An error raised while an event is
// handled goes to the error reporter, to be shown once the hook callback has returned, and the
// message is answered as the handler left the reply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine_host.h"
#include "platform/platform.h"

namespace kavolt {

class HookWindow {
 public:
  using EventHandler =
      std::function<void(std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t& reply)>;

  // unknown_error: the message shown for an error that is not a std::exception.
  HookWindow(Platform& platform, ErrorReporter& errors, std::uint32_t message,
             std::string unknown_error, EventHandler on_event);
  ~HookWindow();
  HookWindow(const HookWindow&) = delete;
  HookWindow& operator=(const HookWindow&) = delete;

  WindowHandle Handle() const { return handle_; }
  // The hook's message; a change reaches a running hook only when it is started again.
  std::uint32_t Message() const { return message_; }
  void SetMessage(std::uint32_t message) { message_ = message; }

 private:
  std::intptr_t Procedure(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

  Platform& platform_;
  ErrorReporter& errors_;
  std::uint32_t message_;
  std::string unknown_error_;
  EventHandler on_event_;
  WindowHandle handle_ = 0;
};

}  // namespace kavolt
