// Time on the real clock: timers in pumping and in Qt's own event loops, blocking sleeps,
// and sockets on a loopback server.
#include <QApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/failure.h"
#include "platform/socket.h"
#include "qt_fixture.h"

namespace {

class Clocked : public plat::Form {
 public:
  Clocked() : plat::Form("Clocked") {
    tick = &AddTimer("Tick", 20);
    tick->OnTimer = [this] { ++ticks; };
    sock = &AddSocket("Sock");
    sock->OnConnect = [this] { events.push_back("connect"); };
    sock->OnDataArrival = [this](long n) { events.push_back("data " + std::to_string(n)); };
    sock->OnClose = [this] { events.push_back("close"); };
    sock->OnError = [this](int code, const std::string&) {
      events.push_back("error " + std::to_string(code));
    };
  }
  plat::Timer* tick;
  plat::TcpClient* sock;
  int ticks = 0;
  std::vector<std::string> events;
};

plat::Bytes B(const std::string& s) {
  return plat::Bytes(s.begin(), s.end());
}

TEST_F(QtTest, TimersRunWhilePumpingButNotWhileSleeping) {
  Clocked& f = plat::TheForm<Clocked>();
  f.tick->SetEnabled(true);
  P().Sleep(70);
  EXPECT_EQ(f.ticks, 0);
  const plat::Ms before = P().Now();
  P().Pump(70);
  EXPECT_GT(P().Now() - before, 70);
  EXPECT_GE(f.ticks, 2);
}

void CloseModal() {
  if (QWidget* box = QApplication::activeModalWidget()) box->close();
}

TEST_F(QtTest, TimersRunInQtsOwnEventLoopsAndInsideAMessageBox) {
  Clocked& f = plat::TheForm<Clocked>();
  // Each wait ends when our timer has ticked enough; a Qt timer ends it anyway after a
  // while, so that a loop that runs none of our timers fails rather than hangs.
  QTimer fallback;
  fallback.setSingleShot(true);

  QEventLoop loop;  // as Run() does, without pumping
  f.tick->OnTimer = [&] {
    if (++f.ticks == 3) loop.quit();
  };
  QObject::connect(&fallback, &QTimer::timeout, &loop, &QEventLoop::quit);
  f.tick->SetEnabled(true);
  fallback.start(5000);
  loop.exec();
  EXPECT_EQ(f.ticks, 3);

  f.ticks = 0;
  f.tick->OnTimer = [&] {
    if (++f.ticks == 2) CloseModal();
  };
  fallback.disconnect();
  QObject::connect(&fallback, &QTimer::timeout, [] { CloseModal(); });
  fallback.start(5000);
  P().MessageBox("三家已到", "提示");
  EXPECT_EQ(f.ticks, 2) << "timers went on inside the box";
}

class LoopbackTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  }
  // The server's end of the connection the form's socket made.
  QTcpSocket* Accept() {
    PumpUntil([&] { return server.hasPendingConnections(); }, 5000);
    return server.nextPendingConnection();
  }
  void ConnectForm(Clocked& f) {
    f.sock->SetRemoteHost("127.0.0.1");
    f.sock->SetRemotePort(server.serverPort());
    f.sock->Connect();
    EXPECT_EQ(f.sock->State(), plat::kSockConnecting);
    EXPECT_TRUE(f.events.empty()) << "nothing is raised inside Connect";
    ASSERT_TRUE(PumpUntil([&] { return f.sock->State() == plat::kSockConnected; }, 5000));
  }
  QTcpServer server;
};

TEST_F(LoopbackTest, BytesArriveWhilePumpingButNotWhileSleeping) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* peer = Accept();
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(f.events, std::vector<std::string>{"connect"});

  peer->write("hello");
  peer->flush();
  P().Sleep(40);
  EXPECT_EQ(f.events.size(), 1u) << "a sleep delivers nothing";
  ASSERT_TRUE(PumpUntil([&] { return f.events.size() == 2; }, 5000));
  EXPECT_EQ(f.events[1], "data 5");
  EXPECT_EQ(f.sock->GetData(), B("hello"));
  EXPECT_TRUE(f.sock->GetData().empty()) << "taken once";

  f.sock->SendData(B("ping"));
  QByteArray got;
  PumpUntil(
      [&] {
        got += peer->readAll();
        return got.size() >= 4;
      },
      5000);
  EXPECT_EQ(got, QByteArray("ping"));

  peer->write("bye");
  peer->disconnectFromHost();
  ASSERT_TRUE(PumpUntil([&] { return f.sock->State() == plat::kSockClosing; }, 5000));
  EXPECT_EQ(f.events, (std::vector<std::string>{"connect", "data 5", "data 3", "close"}))
      << "the last bytes come before the close";
}

TEST_F(LoopbackTest, ClosingOurselvesRaisesNothing) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* peer = Accept();
  ASSERT_NE(peer, nullptr);
  peer->write("late");
  f.sock->Close();
  EXPECT_EQ(f.sock->State(), plat::kSockClosed);
  peer->disconnectFromHost();
  P().Pump(50);
  EXPECT_EQ(f.events, std::vector<std::string>{"connect"});
  EXPECT_EQ(f.sock->State(), plat::kSockClosed);
}

TEST_F(LoopbackTest, RefusedConnectionIsAnError) {
  Clocked& f = plat::TheForm<Clocked>();
  const quint16 port = server.serverPort();
  server.close();  // nobody listens there now
  f.sock->SetRemoteHost("127.0.0.1");
  f.sock->SetRemotePort(port);
  f.sock->Connect();
  ASSERT_TRUE(PumpUntil([&] { return !f.events.empty(); }, 5000));
  EXPECT_EQ(f.events, std::vector<std::string>{"error 10061"});
  EXPECT_EQ(f.sock->State(), plat::kSockError);
}

TEST_F(LoopbackTest, FailureInASocketHandlerStopsAtTheEventBoundary) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* peer = Accept();
  ASSERT_NE(peer, nullptr);
  std::vector<std::string> failures;
  plat::SetUnhandledFailureHandler([&](const std::string& what) { failures.push_back(what); });
  f.sock->OnDataArrival = [](long) { throw plat::RuntimeFailure("subscript out of range"); };
  peer->write("x");
  ASSERT_TRUE(PumpUntil([&] { return !failures.empty(); }, 5000));
  EXPECT_EQ(failures, std::vector<std::string>{"subscript out of range"});
  f.tick->SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return f.ticks > 0; }, 5000)) << "the loop goes on";
}

TEST_F(LoopbackTest, FormUnloadedFromItsSocketHandlerGoesSafely) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* peer = Accept();
  ASSERT_NE(peer, nullptr);
  bool unloaded = false;
  f.sock->OnDataArrival = [&](long) {
    plat::UnloadForm(f);
    unloaded = true;
  };
  peer->write("x");
  ASSERT_TRUE(PumpUntil([&] { return unloaded; }, 5000));
  P().Pump(10);  // ASan reports any touch of the socket after it went
  EXPECT_FALSE(plat::FormRegistry::Instance().IsLoaded<Clocked>());
}

}  // namespace
