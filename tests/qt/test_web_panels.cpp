// The web panels with the real engine: pages from a server on the loopback, the panel over
// the bird picture, failed pages hiding the panels, what a page may not do, and an engine
// that cannot start or whose page process dies.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "dispatch/arms.h"
#include "local_web_server.h"
#include "platform/qt/qt_web_engine.h"
#include "platform/qt/qt_web_module.h"
#include "play/discard.h"
#include "qt_fixture.h"
#include "screen_pixels.h"
#include "services/codes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/sent_records.h"
#include "table_screen.h"
#include "wiring/main_form_events.h"

namespace {

const QColor kPageColour(0xE6, 0x28, 0xA0);
constexpr plat::Ms kPageWait = 30000;  // the engine's first start under the sanitizers

// The engine's libraries in this process.
bool EngineInProcess() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

pid_t ParentOf(pid_t pid) {
  QFile stat("/proc/" + QString::number(pid) + "/stat");
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  // "pid (name) state ppid ...": the name may hold blanks, never ") ".
  return stat.readAll().split(')').value(1).split(' ').value(2).toInt();
}

// The processes that render the pages: forked by the engine's helper processes, which are
// our children.
std::vector<pid_t> PageProcesses() {
  std::vector<pid_t> found;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    QFile cmdline("/proc/" + entry + "/cmdline");
    if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("QtWebEngineProcess"))
      continue;
    const pid_t parent = ParentOf(pid);
    if (parent != getpid() && ParentOf(parent) == getpid()) found.push_back(pid);
  }
  return found;
}

class WebPanels : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    // The engine run as root ends the process unless its sandbox is off; the program never
    // switches it off itself.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ASSERT_TRUE(web.Listening());
    web.ColourPage("/ad.html", kPageColour.name());
    engineAtStart = EngineInProcess();
    // A window a page manages to open is noted and closed at once, so that a modal one
    // fails the test instead of waiting for a person.
    strays.setInterval(50);
    QObject::connect(&strays, &QTimer::timeout, &strays, [this] {
      for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activePopupWidget()}) {
        if (w == nullptr) continue;
        ++straysClosed;
        w->close();
      }
    });
    strays.start();
  }

  // The laid-out table with its events bound, shown; what reaches the panels' handlers is
  // noted on its way.
  MainFormT& Table(const Screen& s = kBothScreens[0]) {
    MainFormT& f = LayOutScreen(s);
    BindMainFormEvents(f);
    Note(f.WebBrowser1, loaded1, failed1);
    Note(f.WebBrowser2, loaded2, failed2);
    f.Show();
    P().Pump(30);
    return f;
  }
  static void Note(plat::WebBrowser& panel, std::vector<std::string>& loaded,
                   std::vector<int>& failed) {
    panel.OnDocumentComplete = [&loaded, handler = panel.OnDocumentComplete](const auto& url) {
      loaded.push_back(url);
      if (handler) handler(url);
    };
    panel.OnNavigateError = [&failed, handler = panel.OnNavigateError](const auto& url, int s) {
      failed.push_back(s);
      if (handler) handler(url, s);
    };
  }
  // The login answer's advertisement: panel 1 navigates and shows.
  static void ShowAd(const QString& url) {
    MainForm().WebBrowser1.Navigate(url.toStdString());
    MainForm().WebBrowser1.SetVisible(true);
  }
  bool WaitForEvents(const std::vector<std::string>& loaded, const std::vector<int>& failed,
                     std::size_t n) {
    return PumpUntil([&] { return loaded.size() + failed.size() >= n; }, kPageWait);
  }
  static QColor PanelCentre(const plat::WebBrowser& panel) {
    const QImage shot = WindowOf(MainForm())->grab().toImage();
    const plat::RectPx r = panel.AbsoluteRectPx();
    return shot.pixelColor(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
  }
  // Windows of the process on the screen other than the table's, and the popup and modal
  // windows closed meanwhile.
  int OtherWindows() const {
    int n = straysClosed;
    for (QWidget* w : QApplication::topLevelWidgets())
      n += w->isVisible() && w != WindowOf(MainForm());
    return n;
  }

  LocalWebServer web;
  // Whether an earlier test in this process loaded the engine (ctest runs each test alone:
  // never).
  bool engineAtStart = false;
  QTimer strays;
  int straysClosed = 0;
  std::vector<std::string> loaded1, loaded2;
  std::vector<int> failed1, failed2;
};

class WebPanelScreens : public WebPanels, public ::testing::WithParamInterface<Screen> {};

TEST_P(WebPanelScreens, ALoadedPageStandsOverTheBirdInFront) {
  MainFormT& f = Table(GetParam());
  ShowAd(web.Url("/ad.html"));
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
  EXPECT_EQ(loaded1, std::vector<std::string>{web.Url("/ad.html").toStdString()});
  EXPECT_TRUE(EngineInProcess());
  EXPECT_TRUE(f.WebBrowser1.Visible());
  EXPECT_EQ(f.WebBrowser1.Left(), f.Bird.Left() + 2);
  EXPECT_EQ(f.WebBrowser1.Top(), f.Bird.Top() + 2);
  // In front of the other native widgets of the canvas: the last one Qt stacks.
  QWidget* panel = ViewOf(f).NativeWidget(f.WebBrowser1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parentWidget()->children().back(), panel);
  // The engine paints after the load: give it a moment.
  PumpUntil([&] { return Near(PanelCentre(f.WebBrowser1), kPageColour); }, 5000);
  EXPECT_TRUE(Near(PanelCentre(f.WebBrowser1), kPageColour))
      << PanelCentre(f.WebBrowser1).name().toStdString();
  GrabShot(WindowOf(f), GetParam(), "web_panel");
}

INSTANTIATE_TEST_SUITE_P(BothScreens, WebPanelScreens, ::testing::ValuesIn(kBothScreens),
                         ScreenName);

TEST_F(WebPanels, AFailedPageHidesPanelOneForTheRestOfTheRun) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString refused = QStringLiteral("http://127.0.0.1:%1/ad.html").arg(closed.serverPort());
  closed.close();
  struct Case {
    QString url;
    bool httpStatus;  // the server answered 404; else no server took the connection
  };
  const Case cases[] = {{web.Url("/gone.html"), true}, {refused, false}};
  MainFormT& f = Table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    g_bWebError = 0;
    failed1.clear();
    loaded1.clear();
    ShowAd(c.url);
    ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
    ASSERT_EQ(failed1.size(), 1u);
    if (c.httpStatus) {
      EXPECT_EQ(failed1[0], 404);
    } else {
      EXPECT_LT(failed1[0], 0) << "the engine's network error";
    }
    EXPECT_FALSE(f.WebBrowser1.Visible());
    EXPECT_EQ(g_bWebError, TRUE16);
    // A later page loads, and the panel stays hidden.
    f.WebBrowser1.Navigate(web.Url("/ad.html").toStdString());
    ASSERT_TRUE(WaitForEvents(loaded1, failed1, 2));
    EXPECT_EQ(loaded1.size(), 1u);
    EXPECT_FALSE(f.WebBrowser1.Visible());
  }
}

TEST_F(WebPanels, AFailedPageHidesPanelTwoWithoutBlockingItsNextPage) {
  MainFormT& f = Table();
  f.WebBrowser2.SetVisible(true);
  f.WebBrowser2.Navigate(web.Url("/ad.html.gamead").toStdString());
  ASSERT_TRUE(WaitForEvents(loaded2, failed2, 1));
  EXPECT_EQ(failed2, std::vector<int>{404});
  EXPECT_FALSE(f.WebBrowser2.Visible());
  EXPECT_EQ(g_bWebError, 0);
  // The seat change shows it again with its page.
  f.WebBrowser2.SetVisible(true);
  f.WebBrowser2.Navigate(web.Url("/ad.html").toStdString());
  ASSERT_TRUE(WaitForEvents(loaded2, failed2, 2));
  EXPECT_EQ(loaded2.size(), 1u);
  EXPECT_TRUE(f.WebBrowser2.Visible());
}

TEST_F(WebPanels, OnlyWebAddressesReachTheEngine) {
  MainFormT& f = Table();
  const char* refused[] = {"file:///etc/hostname",
                           "about:blank",
                           "javascript:alert(1)",
                           "data:text/html,<p>x</p>",
                           "ftp://127.0.0.1/ad.html",
                           "127.0.0.1",
                           "http://",
                           ""};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    failed1.clear();
    f.WebBrowser1.SetVisible(true);
    f.WebBrowser1.Navigate(url);
    ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
    EXPECT_EQ(failed1, std::vector<int>{plat::kWebStatusNoRequest});
    EXPECT_FALSE(f.WebBrowser1.Visible());
  }
  EXPECT_TRUE(loaded1.empty());
  EXPECT_FALSE(P().WebEngineLoaded());
  EXPECT_EQ(EngineInProcess(), engineAtStart);
}

TEST_F(WebPanels, TheModuleRefusesOtherSchemesItself) {
  plat::WebEngineLoader loader;
  plat::WebEngine* engine = loader.Engine();
  ASSERT_NE(engine, nullptr);
  QWidget host;
  std::vector<int> failed;
  plat::WebPageEvents events;
  events.failed = [&](const std::string&, int status) { failed.push_back(status); };
  plat::WebPage* page = engine->CreatePage(host, events);
  ASSERT_NE(page, nullptr);
  page->Load("file:///etc/hostname");
  EXPECT_EQ(failed, std::vector<int>{plat::kWebStatusNoRequest});
}

TEST_F(WebPanels, APageCannotTakeThePanelToALocalFile) {
  MainFormT& f = Table();
  web.Page("/to_file.html",
           "<html><body style='margin:0;background:" + kPageColour.name().toUtf8() +
               "'><script>setTimeout(function(){location.href='file:///etc/hostname'},0)"
               "</script></body></html>");
  ShowAd(web.Url("/to_file.html"));
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
  P().Pump(1500);
  EXPECT_EQ(loaded1, std::vector<std::string>{web.Url("/to_file.html").toStdString()});
  EXPECT_TRUE(f.WebBrowser1.Visible());
  EXPECT_TRUE(Near(PanelCentre(f.WebBrowser1), kPageColour));
}

TEST_F(WebPanels, ARightClickOnThePageOpensNoMenu) {
  MainFormT& f = Table();
  // The page turns green when it has seen the click.
  web.Page("/menu.html", "<html><body style='margin:0;background:" + kPageColour.name().toUtf8() +
                             "'><script>document.addEventListener('contextmenu',function(){"
                             "document.body.style.background='#00ff00'})</script></body></html>");
  ShowAd(web.Url("/menu.html"));
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
  const int before = OtherWindows();
  // Through the window, as the window system hands a click over; the page takes input a
  // moment after it has loaded.
  QWidget* window = WindowOf(f);
  const plat::RectPx r = f.WebBrowser1.AbsoluteRectPx();
  const QPointF at(r.x + r.w / 2, r.y + r.h / 2);
  const bool seen = PumpUntil(
      [&] {
        for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::RightButton},
                                  std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
          QMouseEvent e(type, at, at, window->mapToGlobal(at), Qt::RightButton, held, {});
          QCoreApplication::sendEvent(window->windowHandle(), &e);
        }
        P().Pump(200);
        return Near(PanelCentre(f.WebBrowser1), QColor(0, 255, 0));
      },
      10000);
  ASSERT_TRUE(seen) << "the page never saw the right click";
  P().Pump(500);
  EXPECT_EQ(OtherWindows(), before);
}

// A hand's own discard turn: dealt by the right seat, the own fourteenth tile drawn.
void DiscardTurn() {
  SeatTheTable();
  StartDealtWall();
  g_bAtTable = TRUE16;
  g_anNiuDown(kNextHandButton) = true;
  const std::vector<Integer> own[3] = {
      {0x45, 0x12, 0x89, 0x21}, {0x22, 0x81, 0x44, 0x15}, {0x13, 0x23, 0x88, 0x44}};
  for (const std::vector<Integer>& four : own) {
    for (Byte seat : {8, 1, 2, 4})
      seat == 4 ? Tiles(seat, 4, four) : Tiles(seat, 4);
  }
  g_handPhase = 1;
  for (Integer k = custom(0).handStart; k < custom(0).handStart + custom(0).sum; ++k)
    MainForm().MJ_Image(custom(0).mj(k).image).SetEnabled(true);
  for (Byte seat : {8, 1, 2, 4})
    seat == 4 ? Tiles(seat, 1, {0x46}) : Tiles(seat, 1);
  const Byte others[3] = {8, 1, 2};
  const Integer discards[3] = {0x29, 0x11, 0x87};
  for (int k = 0; k < 3; ++k) {
    Tiles(others[k], 1);
    ShowDiscard(others[k], discards[k], g_curPaiImage);
  }
  Tiles(4, 1, {0x83});
  Msg.Fill(0);
  Msg(100) = 15;
  InstrRecord offer;
  offer.cmd = INS_ACTION_OFFER;
  offer.seat = 4;
  offer.value(0) = OP_PASS;
  OnActionOffer(offer);
}

TEST_F(WebPanels, APageThatAsksForEverythingGetsNothingAndTheTablePlays) {
  web.Page("/download.bin", "data", "Content-Disposition: attachment; filename=x.bin\r\n");
  web.Page("/hostile.html",
           "<html><body style='margin:0;background:" + kPageColour.name().toUtf8() +
               "'><a id=d href='/download.bin' download>x</a><input id=f type=file><script>"
               "window.open('/ad.html');"
               "document.getElementById('d').click();"
               "document.getElementById('f').click();"
               "Notification.requestPermission();"
               "navigator.geolocation.getCurrentPosition(function(){},function(){});"
               "if (navigator.mediaDevices) {"
               "  navigator.mediaDevices.getUserMedia({video:true,audio:true}).catch(function(){});"
               "  if (navigator.mediaDevices.getDisplayMedia)"
               "    navigator.mediaDevices.getDisplayMedia().catch(function(){});"
               "}"
               "document.documentElement.requestFullscreen().catch(function(){});"
               "confirm('?'); prompt('?');"
               "addEventListener('load',function(){setTimeout(function(){for(;;)alert('!')},0)});"
               "</script></body></html>");
  MainFormT& f = Table();
  DiscardTurn();
  ASSERT_EQ(custom(0).sum, 14);
  const int before = OtherWindows();
  ShowAd(web.Url("/hostile.html"));
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
  EXPECT_EQ(loaded1.size(), 1u);
  P().Pump(2000);  // the page asks and asks
  EXPECT_EQ(OtherWindows(), before);

  const Integer slot = static_cast<Integer>(custom(0).handStart + custom(0).sum - 1);
  const plat::RectPx r = f.MJ_Image(custom(0).mj(slot).image).AbsoluteRectPx();
  Click(WindowOf(f), QPointF(r.x + r.w / 2, r.y + r.h / 2));
  EXPECT_EQ(custom(0).sum, 13) << "the newest tile was discarded";
  const std::vector<SentRecord> sent = QueuedRecords();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().cmd, 2) << "a discard went into the send ring";
  P().Pump(500);
  EXPECT_EQ(OtherWindows(), before);
}

TEST_F(WebPanels, APageProcessThatDiesHidesThePanelAndTheClientRunsOn) {
  MainFormT& f = Table();
  ShowAd(web.Url("/ad.html"));
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
  ASSERT_TRUE(f.WebBrowser1.Visible());
  const std::vector<pid_t> pages = PageProcesses();
  ASSERT_FALSE(pages.empty());
  for (pid_t pid : pages)
    kill(pid, SIGKILL);
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 2));
  EXPECT_EQ(failed1, std::vector<int>{plat::kWebStatusNoRequest});
  EXPECT_FALSE(f.WebBrowser1.Visible());
  EXPECT_EQ(g_bWebError, TRUE16);
  // The engine starts a new page process for the next page.
  f.WebBrowser1.Navigate(web.Url("/ad.html").toStdString());
  ASSERT_TRUE(WaitForEvents(loaded1, failed1, 3));
  EXPECT_EQ(loaded1.size(), 2u);
}

TEST_F(WebPanels, AnEngineThatCannotStartLeavesThePanelHidden) {
  struct Case {
    const char* what;
    bool asRoot;
  };
  MainFormT& f = Table();
  for (const Case& c : {Case{"the module missing", false}, Case{"root with the sandbox", true}}) {
    SCOPED_TRACE(c.what);
    if (c.asRoot) {
      if (geteuid() != 0) continue;  // only root can be root
      unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
      unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
      P().UseWebModule("");
    } else {
      P().UseWebModule("/nonexistent/tarmj_web.so");
    }
    failed1.clear();
    ShowAd(web.Url("/ad.html"));
    ASSERT_TRUE(WaitForEvents(loaded1, failed1, 1));
    EXPECT_EQ(failed1, std::vector<int>{plat::kWebStatusNoRequest});
    EXPECT_FALSE(f.WebBrowser1.Visible());
    EXPECT_EQ(web.Requests("/ad.html"), 0);
    EXPECT_FALSE(P().WebEngineLoaded());
    EXPECT_EQ(EngineInProcess(), engineAtStart);
  }
}

TEST_F(WebPanels, TheEventOfAPanelThatWentFindsNothing) {
  class Notice : public plat::Form {
   public:
    Notice() : plat::Form("Notice") {
      Move(0, 0, 300 * plat::kTwipsPerPixel, 200 * plat::kTwipsPerPixel);
      web = &Add<plat::WebBrowser>("Web");
      web->OnNavigateError = [this](const std::string&, int) { ++errors; };
    }
    plat::WebBrowser* web;
    int errors = 0;
  };
  Notice& notice = plat::TheForm<Notice>();
  notice.Show();
  notice.web->Navigate("file:///etc/hostname");
  EXPECT_EQ(notice.errors, 0) << "not inside Navigate";
  P().Pump(5);
  EXPECT_EQ(notice.errors, 1);
  notice.web->Navigate("file:///etc/hostname");
  plat::UnloadForm(notice);
  P().Pump(5);  // the event finds no panel; ASan reports a touch of the old one
}

}  // namespace
