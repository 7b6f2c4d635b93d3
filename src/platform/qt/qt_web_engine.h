// The web engine module, loaded when a web panel is first given a page.
#pragma once

#include <string>

namespace plat {

class WebEngine;

// The engine run as root without its sandbox switched off ends the whole process at its
// start, so it is not started at all: the sandbox is off when QTWEBENGINE_DISABLE_SANDBOX is
// set (to anything, as the engine reads it) or QTWEBENGINE_CHROMIUM_FLAGS holds --no-sandbox.
bool WebEngineWouldEndTheProgram();

class WebEngineLoader {
 public:
  // The module at that path (by default tarmj_web.so beside the program).
  explicit WebEngineLoader(std::string modulePath = {});
  WebEngineLoader(const WebEngineLoader&) = delete;
  WebEngineLoader& operator=(const WebEngineLoader&) = delete;

  // The engine, loaded on the first call; nullptr when it cannot start. A module that did
  // not load is not tried again. It stays loaded for the rest of the run: the engine's
  // libraries cannot be unloaded.
  WebEngine* Engine();
  bool Loaded() const { return engine_ != nullptr; }

 private:
  std::string path_;
  WebEngine* engine_ = nullptr;
  bool failed_ = false;
};

}  // namespace plat
