// The boundary between the Qt event loop and the program's handlers.
#include "platform/qt/qt_guard.h"

#include <cstdio>
#include <exception>

#include "platform/platform.h"

namespace plat {

namespace {

std::function<void(const std::string&)>& Handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

void ShowAndEnd(const std::string& what) {
  std::fprintf(stderr, "tarmj: run-time error: %s\n", what.c_str());
  Plat().MessageBox("Run-time error:\n\n" + what, "tarmj");
  Plat().EndProgram("run-time error");
}

}  // namespace

void SetUnhandledFailureHandler(std::function<void(const std::string& what)> handler) {
  Handler() = std::move(handler);
}

void Guarded(const std::function<void()>& fn) noexcept {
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
