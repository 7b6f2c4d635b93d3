// What the Qt backend and its web engine module (tarmj_web.so) agree on. The engine is big
// and starts a process of its own, so the program does not link it: the backend loads the
// module at a web panel's first page, and a table that is never sent an address never has
// the engine in its process.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

class QWidget;

namespace plat {

// The only addresses a panel is given: http and https with a host. Both sides check.
inline bool IsWebPageUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// What a page reports, from the Qt event loop: its document loaded, or its navigation
// failed with the HTTP status the server answered, the engine's (negative) network error
// code when none answered, or kWebStatusNoRequest when nothing was asked of the network (an
// address refused, no engine, the page's render process gone).
struct WebPageEvents {
  std::function<void(const std::string& url)> loaded;
  std::function<void(const std::string& url, int status)> failed;
};
constexpr int kWebStatusNoRequest = 0;

// The engine's view in one panel: a child widget that fills the panel and goes with it.
class WebPage {
 public:
  virtual ~WebPage() = default;
  virtual void Load(const std::string& url) = 0;
};

class WebEngine {
 public:
  // A page in the panel, or nullptr when the engine cannot make one.
  virtual WebPage* CreatePage(QWidget& panel, WebPageEvents events) = 0;

 protected:
  ~WebEngine() = default;  // the module's own, for the whole run
};

// The module's one exported function: the engine, made on the first call.
using WebEngineEntry = WebEngine* (*)();
constexpr const char* kWebEngineEntry = "TarmjWebEngine";
constexpr const char* kWebModuleFile = "tarmj_web.so";

}  // namespace plat
