// Time on the real clock: timers in pumping and in Qt's own event loops, blocking sleeps,
// and sockets on a loopback server.
#include <QApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "platform/failure.h"
#include "platform/qt/qt_socket.h"
#include "platform/socket.h"
#include "qt_fixture.h"

namespace {

class Clocked : public plat::Form {
 public:
  // The timer is created with 20 and stays off until a test enables it. Each socket event appends
  // a line to events, so the tests compare the exact order of connect, data, close and error.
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

// Turns a string into plat::Bytes so it can be compared with what GetData returns.
plat::Bytes B(const std::string& s) {
  return plat::Bytes(s.begin(), s.end());
}

TEST_F(QtTest, TimersRunWhilePumpingButNotWhileSleeping) {
  Clocked& f = plat::TheForm<Clocked>();
  f.tick->SetEnabled(true);
  // Sleep blocks without running the loop, so no tick fires, though 70 ms would cover three 20 ms
  // periods.
  P().Sleep(70);
  EXPECT_EQ(f.ticks, 0);
  const plat::Ms before = P().Now();
  P().Pump(70);
  EXPECT_GT(P().Now() - before, 70);
  // Pumping for 70 ms should allow three ticks; at least two are required, to leave room for timer
  // jitter.
  EXPECT_GE(f.ticks, 2);
}

// Closes whichever modal widget is active, and does nothing if none is.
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
  // The third tick quits the loop, so the loop only ends through our timer, unless the fallback
  // fires.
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
  // This drops the connection to loop.quit, since that loop is finished; the fallback now closes
  // the message box instead.
  fallback.disconnect();
  QObject::connect(&fallback, &QTimer::timeout, [] { CloseModal(); });
  fallback.start(5000);
  // MessageBox returns only once the box is closed, so returning with two ticks shows the timer
  // ran inside the box's own loop.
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
    // Pumping lets the form's socket complete its connect while waiting. After five seconds with
    // no connection, nextPendingConnection returns nullptr, which every caller asserts against.
    PumpUntil([&] { return server.hasPendingConnections(); }, 5000);
    return server.nextPendingConnection();
  }
  // Connect must return in the Connecting state having raised nothing. The connect event and the
  // Connected state only come from pumping.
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
  // TCP may split the four bytes, so reads are gathered until at least four have come.
  PumpUntil(
      [&] {
        got += peer->readAll();
        return got.size() >= 4;
      },
      5000);
  EXPECT_EQ(got, QByteArray("ping"));

  // "bye" arrives before the peer's close, and the state stays Connected while those bytes are
  // untaken. Only after GetData takes them does the state move to Closing, and the close event
  // comes after the data event.
  peer->write("bye");
  peer->disconnectFromHost();
  ASSERT_TRUE(PumpUntil([&] { return f.events.size() == 3; }, 5000));
  P().Pump(100);
  EXPECT_EQ(f.sock->State(), plat::kSockConnected) << "the close overtook bytes not taken";
  EXPECT_EQ(f.sock->GetData(), B("bye"));
  ASSERT_TRUE(PumpUntil([&] { return f.sock->State() == plat::kSockClosing; }, 5000));
  EXPECT_EQ(f.events, (std::vector<std::string>{"connect", "data 5", "data 3", "close"}))
      << "the last bytes come before the close";
}

// A peer that sends far more than the program takes is held back by TCP: the socket keeps
// no more than its bound, every byte still comes in order, and the peer's close follows
// the last of them.
TEST_F(LoopbackTest, ASenderFasterThanTheTakesIsHeldBackAndWhatWaitsStaysBounded) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* peer = Accept();
  ASSERT_NE(peer, nullptr);
  // More than both ends' kernel buffers hold on this machine.
  QByteArray sent(8 << 20, Qt::Uninitialized);
  // The bytes repeat with a period of 251, which does not line up with power-of-two block sizes,
  // so a dropped, repeated or reordered block shows in the comparison.
  for (qsizetype i = 0; i < sent.size(); ++i)
    sent[i] = static_cast<char>(i % 251);
  peer->write(sent);
  peer->disconnectFromHost();  // once everything is written
  P().Pump(500);
  // After half a second the peer still has bytes queued, which shows our side stopped reading at
  // its bound instead of taking everything.
  EXPECT_GT(peer->bytesToWrite(), 0) << "nothing held the sender back";
  const auto bound = static_cast<std::size_t>(plat::QtSocket::kReadBufferBytes);
  EXPECT_LE(f.sock->BytesReceived(), bound);

  QByteArray got;
  std::size_t mostWaiting = 0;
  bool closedEarly = false;
  ASSERT_TRUE(PumpUntil(
      [&] {
        // Each round records the most bytes ever waiting and whether the state left Connected
        // before all bytes were taken, then takes at most 20000 bytes.
        mostWaiting = std::max(mostWaiting, f.sock->BytesReceived());
        closedEarly = closedEarly || f.sock->State() != plat::kSockConnected;
        const plat::Bytes b = f.sock->GetData(20000);
        got.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
        return got.size() >= sent.size();
      },
      30000));
  EXPECT_TRUE(got == sent) << "bytes lost or out of order";
  EXPECT_LE(mostWaiting, bound);
  EXPECT_FALSE(closedEarly) << "the close overtook bytes not taken";
  ASSERT_TRUE(PumpUntil([&] { return f.sock->State() == plat::kSockClosing; }, 5000));
  EXPECT_EQ(f.events.back(), "close");
}

// A connection made again after our own close reads nothing of the old one, however much
// of it the socket held.
TEST_F(LoopbackTest, AConnectionMadeAgainReadsNothingOfTheOldOne) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* old = Accept();
  ASSERT_NE(old, nullptr);
  // One MiB from the old peer, of which some is already held when Close runs. Close must empty the
  // count to zero, so the new connection starts with nothing.
  old->write(QByteArray(1 << 20, 'o'));
  ASSERT_TRUE(PumpUntil([&] { return f.sock->BytesReceived() > 0; }, 5000));
  P().Pump(100);
  f.sock->Close();
  EXPECT_EQ(f.sock->BytesReceived(), 0u);

  f.sock->Connect();
  ASSERT_TRUE(PumpUntil([&] { return f.sock->State() == plat::kSockConnected; }, 5000));
  QTcpSocket* fresh = Accept();
  ASSERT_NE(fresh, nullptr);
  fresh->write("new");
  ASSERT_TRUE(PumpUntil([&] { return f.sock->BytesReceived() >= 3; }, 5000));
  P().Pump(100);
  EXPECT_EQ(f.sock->GetData(), B("new"));
}

TEST_F(LoopbackTest, ClosingOurselvesRaisesNothing) {
  Clocked& f = plat::TheForm<Clocked>();
  ConnectForm(f);
  QTcpSocket* peer = Accept();
  ASSERT_NE(peer, nullptr);
  // The peer's data and its disconnect both come after our Close. Neither raises an event, and the
  // state stays Closed.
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
  // Closing the server frees the port, so the connect to it is refused. The refusal comes as
  // OnError with 10061, and the state becomes Error.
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
  // A failure thrown in OnDataArrival reaches this handler with its message and goes no further.
  // The enabled timer ticking afterwards shows the event loop kept running.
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
  // The handler unloads the form that owns the socket raising the event; afterwards the registry
  // must no longer hold a Clocked form.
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
