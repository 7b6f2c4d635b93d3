// The program's start on the Qt backend: without a hall it ends after start-up has tried to
// restore it; with a hall it shows its window, links to the hall and logs in to a loopback
// server.
#include <poll.h>
#include <stdlib.h>

#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "net/startup.h"
#include "platform/system.h"
#include "platform/window_link.h"
#include "qt_fixture.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "wiring/main_form_events.h"
#include "wiring/program_state.h"

namespace {

// The link name the Hall binds, which the program looks for during start-up.
constexpr const char* kHall = "Vexel山庄";

// A start-up line of '$'-separated fields naming the user tester and the loopback server at port;
// the login frame is expected to carry tester.
QString LineFor(quint16 port) {
  return QStringLiteral("tester$secret$127.0.0.1$%1$一号桌$0$$1080$$$0$$$0$0$").arg(port);
}

TEST(QtStartUp, WithoutTheHallTheProgramEndsAfterStartUp) {
  QTemporaryDir links;
  ASSERT_TRUE(links.isValid());
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Offscreen lets the child show windows without a display. The link directory points into the
  // temporary folder, so the check below sees only this run's entries.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("TARMJ_LINK_DIR", links.path());
  program.setProcessEnvironment(env);
  program.start(QString::fromStdString(plat::ExecutableFolder() + "/tarmj"),
                {LineFor(server.serverPort())});
  ASSERT_TRUE(program.waitForStarted(5000));
  // The connection is started (step 15) before the hall is looked up (step 17).
  EXPECT_TRUE(server.waitForNewConnection(10000));
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // QDir::System is needed to list sockets and other special files, which QDir::Files alone leaves
  // out.
  EXPECT_EQ(QDir(links.path()).entryList({"Tarrow*"}, QDir::System | QDir::Files).size(), 0)
      << "no window left on the link";
}

// The hall: a window on the link that answers every message that waits for a reply, on a
// thread of its own, and keeps what it received.
class Hall {
 public:
  Hall() {
    // Binding is tried before the thread starts, so Serve polls the endpoint's descriptor only
    // after that attempt.
    bound_ = endpoint_.Bind(kHall);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Hall() {
    // Serve sees stop_ within one 20 ms poll timeout, so join returns promptly.
    stop_ = true;
    thread_.join();
  }
  bool Bound() const { return bound_; }
  std::vector<plat::LinkMessage> Received() {
    // Copied under the lock, since Serve appends on its own thread.
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{endpoint_.Fd(), POLLIN, 0};
      // A timeout or a poll error goes back to test stop_ instead of reading.
      if (poll(&p, 1, 20) <= 0) continue;
      for (const plat::LinkIncoming& in : endpoint_.ReceivePending()) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          received_.push_back(in.msg);
        }
        // Only messages that ask for a reply get one, with the value 0; posted ones are just kept.
        if (in.msg.flags & plat::kLinkReplyWanted) endpoint_.Reply(in, 0);
      }
    }
  }
  plat::LinkEndpoint endpoint_;
  bool bound_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<plat::LinkMessage> received_;
  std::thread thread_;
};

class QtStartUpWithHall : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(links.isValid());
    // Set before the platform is made, so that it and the program state started after it use the
    // temporary link directory.
    setenv("TARMJ_LINK_DIR", links.path().toUtf8().constData(), 1);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    platform = std::make_unique<plat::QtPlatform>(
        std::vector<std::string>{LineFor(server.serverPort()).toStdString()});
    plat::InstallPlatform(platform.get());
    InitProgramState();
    UseWiredMainForm();
  }
  void TearDown() override {
    UseBareMainForm();
    plat::FormRegistry::Instance().Clear();
    // Runs pending deleteLater calls so the forms' Qt objects are gone before the platform is
    // uninstalled and destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::InstallPlatform(nullptr);
    platform.reset();
    unsetenv("TARMJ_LINK_DIR");
  }
  bool PumpUntil(const std::function<bool()>& pred, plat::Ms maxMs) {
    // Tests pred before each 5 ms pump, so a condition already true returns at once. It gives
    // false only when the deadline passes with pred still false.
    const plat::Ms end = platform->Now() + maxMs;
    while (!pred()) {
      if (platform->Now() >= end) return false;
      platform->Pump(5);
    }
    return true;
  }

  QTemporaryDir links;
  QTcpServer server;
  std::unique_ptr<plat::QtPlatform> platform;
};

TEST_F(QtStartUpWithHall, TheWindowShowsAndTheLoginFrameReachesTheServer) {
  Hall hall;
  ASSERT_TRUE(hall.Bound());
  MainFormT& f = MainForm();
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(plat::LinkWindowExists("Tarrow麻将")) << "the hall can reach the window";

  QTcpSocket* peer = nullptr;
  QByteArray login;
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (!peer && server.hasPendingConnections()) peer = server.nextPendingConnection();
        if (peer) login += peer->readAll();
        // Stops at a full frame; the assertion below then demands exactly one frame with no
        // trailing bytes.
        return login.size() >= kFrameSize;
      },
      10000));
  ASSERT_EQ(login.size(), kFrameSize);
  for (int i = 0; i < kFrameSize; ++i)
    ASSERT_EQ(static_cast<Byte>(login[i]), g_loginFrame(i)) << "byte " << i;
  // Bytes 16 to 21 hold the user name from the start-up line.
  EXPECT_EQ(login.mid(16, 6), QByteArray("tester"));

  // The hall reads on its own thread; a posted message may still be on its way.
  std::vector<plat::LinkMessage> got;
  // Its result is left unchecked: the assertions below report what arrived.
  PumpUntil(
      [&] {
        got = hall.Received();
        return got.size() >= 2u && got.back().message == 0x16u;
      },
      5000);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0].message, 0x112u) << "restored first";
  EXPECT_EQ(got[0].wParam, 0xF120u);
  EXPECT_EQ(got.back().message, 0x16u) << "told that the client connects";

  // A dynamic_cast to a reference throws std::bad_cast if the view is not a QtFormView.
  const QImage shot = dynamic_cast<plat::QtFormView&>(*f.View()).Window()->grab().toImage();
  const QString dir = QString::fromStdString(plat::ExecutableFolder()) + "/screens";
  QDir().mkpath(dir);
  EXPECT_TRUE(shot.save(dir + "/startup.png"));
}

}  // namespace
