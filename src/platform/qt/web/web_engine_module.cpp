// The web engine module (tarmj_web.so): a QWebEngineView in each web panel, on one
// off-the-record profile. A page is shown, never obeyed: whatever it asks of the program
// (dialogs, windows, permissions, downloads, files, the full screen, another scheme) is
// refused without a window, and a failure of the engine reaches the program as a failed
// navigation, never as the end of the process.
#include <QAuthenticator>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/qt/qt_web_module.h"

// The engine's own set-up of the OpenGL context it shares with Qt's windows: made when the
// application object is, for a program that links the engine; made here, late, for ours.
// Private to the engine, exported by its library.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace plat {
namespace {

QtMessageHandler g_outerHandler = nullptr;

// The engine's set-up tells standard error what this module does on purpose (the shared
// context made late, pages drawn in software) and its whole configuration, in every run
// that shows a page; only its failures get through.
void EngineSetUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) g_outerHandler(type, context, text);
}

class PanelPage : public QWebEnginePage {
 public:
  PanelPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    QWebEngineSettings* s = settings();
    for (QWebEngineSettings::WebAttribute off : {
             QWebEngineSettings::JavascriptCanOpenWindows,
             QWebEngineSettings::JavascriptCanAccessClipboard,
             QWebEngineSettings::JavascriptCanPaste,
             QWebEngineSettings::LocalContentCanAccessRemoteUrls,
             QWebEngineSettings::LocalContentCanAccessFileUrls,
             QWebEngineSettings::PluginsEnabled,
             QWebEngineSettings::FullScreenSupportEnabled,
             QWebEngineSettings::ScreenCaptureEnabled,
             QWebEngineSettings::AllowWindowActivationFromJavaScript,
             QWebEngineSettings::PdfViewerEnabled,
             QWebEngineSettings::NavigateOnDropEnabled,
             // A page load must not take the keyboard from the table or the chat box.
             QWebEngineSettings::FocusOnNavigationEnabled,
             // A failed page shows nothing: the panel hides.
             QWebEngineSettings::ErrorPageEnabled,
         }) {
      s->setAttribute(off, false);
    }
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
              setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // An authenticator left empty cancels the request instead of asking the player.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* auth) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* auth, const QString&) { *auth = QAuthenticator(); });
  }

 protected:
  // Only the page's own frame is held to the panel's schemes; the engine keeps a web page's
  // frames away from local files itself.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    return !isMainFrame || IsWebPageUrl(url);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
    return {};
  }
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
    return false;
  }
  // The program prints nothing, the page's console included.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}
};

class PanelView : public QWebEngineView, public WebPage {
 public:
  PanelView(QWebEngineProfile* profile, QWidget& panel, WebPageEvents events)
      : QWebEngineView(&panel), events_(std::move(events)) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    auto* page = new PanelPage(profile, this);
    setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
      const std::string url = info.url().toString().toStdString();
      switch (info.status()) {
        case QWebEngineLoadingInfo::LoadSucceededStatus:
          if (events_.loaded) events_.loaded(url);
          break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
          if (events_.failed) events_.failed(url, StatusOf(info));
          break;
        default:
          // Started, or stopped by the next navigation: nothing to report.
          break;
      }
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
              if (status == QWebEnginePage::NormalTerminationStatus || !events_.failed) return;
              events_.failed(PageUrl(), kWebStatusNoRequest);
            });
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
  }

  void Load(const std::string& url) override {
    const QUrl address(QString::fromStdString(url));
    if (!IsWebPageUrl(address)) {
      if (events_.failed) events_.failed(url, kWebStatusNoRequest);
      return;
    }
    load(address);
  }

 private:
  static int StatusOf(const QWebEngineLoadingInfo& info) {
    const int code = info.errorCode();
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) return code;
    return code < 0 ? code : kWebStatusNoRequest;
  }
  std::string PageUrl() const { return url().toString().toStdString(); }

  WebPageEvents events_;
};

class Engine final : public WebEngine {
 public:
  WebPage* CreatePage(QWidget& panel, WebPageEvents events) override {
    return new PanelView(Profile(), panel, std::move(events));
  }

 private:
  // One profile for every panel, made with the first and kept in memory only: no cookies,
  // cache or history outlive the run. A download is cancelled before it starts.
  QWebEngineProfile* Profile() {
    if (profile_ == nullptr) {
      // Without the shared context the engine's view crashes the client at its first frame.
      // Made now rather than with the application object, which would load the graphics
      // driver into every run, also those that never show a page.
      g_outerHandler = qInstallMessageHandler(EngineSetUpMessage);
      QtWebEngineCore::initialize();
      // Pages are drawn in software, before the engine starts with the first profile: a
      // panel of 82 x 80 pixels needs no GPU, the engine's GPU thread would bring the
      // graphics driver into the client's process, and with it a page loading while the
      // table animated its hand start never finished (X11 with Mesa).
      qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
              qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
      profile_ = new QWebEngineProfile(QCoreApplication::instance());
      qInstallMessageHandler(g_outerHandler);
      QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_,
                       [](QWebEngineDownloadRequest* download) { download->cancel(); });
    }
    return profile_;
  }
  QWebEngineProfile* profile_ = nullptr;
};

}  // namespace
}  // namespace plat

extern "C" __attribute__((visibility("default"))) plat::WebEngine* TarmjWebEngine() {
  static plat::Engine engine;
  return &engine;
}
