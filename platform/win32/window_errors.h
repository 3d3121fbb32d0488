// Errors raised while one of our window procedures runs stop there: one that left it would cross
// Windows' own frames and end the process. They go to the handler the program sets (the
// application's standard error box), and the procedure answers as if it had done nothing.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace kavolt::win32 {

void SetWindowErrorHandler(std::function<void(const std::string&)> handler);
// Hands the message to the handler; without one, the error is dropped.
void ReportWindowError(const std::string& message);

// Runs a window procedure's work; when it raises an error, reports it and answers fallback.
template <class Procedure>
LRESULT GuardWindowProcedure(Procedure&& procedure, LRESULT fallback) {
  try {
    return procedure();
  } catch (const std::exception& error) {
    ReportWindowError(error.what());
  } catch (...) {
    ReportWindowError("An unknown error was raised");
  }
  return fallback;
}

}  // namespace kavolt::win32
