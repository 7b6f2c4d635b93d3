// The boundary between the Qt event loop and the program's handlers.
#include "platform/qt/qt_guard.h"

#include <exception>

#include "platform/platform.h"

namespace plat {

namespace {

std::function<void(const std::string&)>& Handler() {
  // A function-local static exists on first use, whatever the order of static initialisation; it
  // stays empty until a handler is set.
  static std::function<void(const std::string&)> handler;
  return handler;
}

void ShowAndEnd(const std::string& what) {
  // The box comes first, so the player sees the error before FailProgram ends the program.
  Plat().MessageBox("Run-time error:\n\n" + what, "tarmj");
  Plat().FailProgram("run-time error: " + what);
}

}  // namespace

void SetUnhandledFailureHandler(std::function<void(const std::string& what)> handler) {
  Handler() = std::move(handler);
}

void Guarded(const std::function<void()>& fn) noexcept {
  // Only std::exception is caught; anything else escaping this noexcept function calls
  // std::terminate.
  try {
    fn();
  } catch (const std::exception& e) {
    if (Handler()) {
      Handler()(e.what());
    } else {
      ShowAndEnd(e.what());
    }
  }
}

}  // namespace plat
