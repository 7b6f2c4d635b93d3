// Loading the web engine module.
#include "platform/qt/qt_web_engine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdlib>
#include <sstream>

#include "platform/qt/qt_web_module.h"
#include "platform/system.h"

namespace plat {

namespace {

// Switches are written with one dash or two, and may carry a value.
bool HasNoSandboxSwitch(const char* flags) {
  std::istringstream words(flags);
  std::string word;
  while (words >> word) {
    const std::size_t dashes = word.rfind("--", 0) == 0 ? 2 : word.rfind('-', 0) == 0 ? 1 : 0;
    if (dashes == 0) continue;
    const std::string name = word.substr(dashes, word.find('=') - dashes);
    if (name == "no-sandbox") return true;
  }
  return false;
}

QtMessageHandler g_outerHandler = nullptr;

// Loaded after the application object, the engine's library warns that it should have been
// set up before it, which the module then does late on purpose; only failures get through.
void EngineLoadMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) g_outerHandler(type, context, text);
}

}  // namespace

bool WebEngineWouldEndTheProgram() {
  if (getuid() != 0 && geteuid() != 0) return false;
  if (std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr) return false;
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  return flags == nullptr || !HasNoSandboxSwitch(flags);
}

WebEngineLoader::WebEngineLoader(std::string modulePath) : path_(std::move(modulePath)) {
  if (path_.empty()) path_ = ExecutableFolder() + "/" + kWebModuleFile;
}

WebEngine* WebEngineLoader::Engine() {
  if (engine_ != nullptr) return engine_;
  if (failed_ || WebEngineWouldEndTheProgram()) return nullptr;
  // Never closed: the engine's libraries keep threads and exit handlers of their own.
  g_outerHandler = qInstallMessageHandler(EngineLoadMessage);
  void* module = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  qInstallMessageHandler(g_outerHandler);
  auto entry = module ? reinterpret_cast<WebEngineEntry>(dlsym(module, kWebEngineEntry)) : nullptr;
  engine_ = entry ? entry() : nullptr;
  failed_ = engine_ == nullptr;
  return engine_;
}

}  // namespace plat
