// Timers, the two waits and socket delivery on virtual time.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/headless_fixture.h"

using plat::Bytes;

namespace {

class TestForm : public plat::Form {
 public:
  TestForm() : plat::Form("TestForm") {}
};

class EventLoopTest : public HeadlessTest {};

TEST_F(EventLoopTest, TimerTicksOnlyWhileEventsArePumped) {
  auto& form = plat::TheForm<TestForm>();
  auto& timer = form.AddTimer("Tick", 50, true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };

  // Sleep blocks for 400 ms and runs no handler.
  P().Sleep(400);
  EXPECT_EQ(ticks, 0) << "a blocking wait delivers nothing";
  // The beats missed while blocked come as one late tick, not as a backlog.
  P().Pump(400);
  // The eight beats missed during Sleep collapse into one late tick, and the 400 pumped
  // milliseconds then add eight more.
  EXPECT_EQ(ticks, 1 + 8);
}

TEST_F(EventLoopTest, PumpingDeliversEightTicksOfAFiftyMsTimer) {
  auto& form = plat::TheForm<TestForm>();
  auto& timer = form.AddTimer("Tick", 50, true);
  std::vector<plat::Ms> at;
  timer.OnTimer = [&] { at.push_back(P().Now()); };
  P().Pump(400);
  EXPECT_EQ(at, (std::vector<plat::Ms>{50, 100, 150, 200, 250, 300, 350, 400}));
}

// Slow pumps for 300 ms inside its own handler; a maximum depth of 1 shows it is never re-entered.
// Other keeps ticking inside, and over 1000 ms slow manages fewer than five ticks.
TEST_F(EventLoopTest, TimerHandlerIsNotReenteredByItsOwnTimer) {
  auto& form = plat::TheForm<TestForm>();
  auto& slow = form.AddTimer("Slow", 50, true);
  auto& other = form.AddTimer("Other", 50, true);
  int depth = 0, maxDepth = 0, slowTicks = 0, otherTicks = 0;
  slow.OnTimer = [&] {
    ++slowTicks;
    maxDepth = std::max(maxDepth, ++depth);
    P().Pump(300);  // other timers and events keep running inside
    --depth;
  };
  other.OnTimer = [&] { ++otherTicks; };
  P().Advance(1000);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GT(otherTicks, 15);
  EXPECT_LT(slowTicks, 5);
}

TEST_F(EventLoopTest, EnablingATimerRestartsItsInterval) {
  auto& form = plat::TheForm<TestForm>();
  auto& timer = form.AddTimer("Tick", 50, true);
  std::vector<plat::Ms> at;
  timer.OnTimer = [&] {
    at.push_back(P().Now());
    timer.SetEnabled(false);  // the scheduler switches itself off and on in every tick
    timer.SetEnabled(true);
  };
  // Enabling the timer at 30 restarts it, so the first tick comes at 80. Each tick disables and
  // re-enables, so later ticks land 50 ms after the one before: 130, then 180, the end of the 150
  // ms advance.
  P().Advance(30);
  timer.SetEnabled(true);  // restarts: due at 80
  P().Advance(150);
  EXPECT_EQ(at, (std::vector<plat::Ms>{80, 130, 180}));
}

TEST_F(EventLoopTest, NestedPumpNeverMovesTimeBackwards) {
  auto& form = plat::TheForm<TestForm>();
  auto& timer = form.AddTimer("Tick", 100, true);
  timer.OnTimer = [&] { P().Pump(500); };
  // The tick at 100 pumps 500 ms, so time is at 600 or later; the outer Advance, aimed at 150,
  // does not pull it back.
  P().Advance(150);
  EXPECT_GE(P().Now(), 600);
}

TEST_F(EventLoopTest, SocketBytesArrivingDuringABlockingWaitAreDeliveredAfterwards) {
  auto& form = plat::TheForm<TestForm>();
  auto& sock = form.AddSocket("Winsock1");
  Bytes got;
  sock.OnDataArrival = [&](long) {
    Bytes b = sock.GetData();
    got.insert(got.end(), b.begin(), b.end());
  };
  sock.SetRemoteHost("127.0.0.1");
  sock.SetRemotePort(5000);
  sock.Connect();
  EXPECT_EQ(sock.State(), plat::kSockConnecting);
  P().Advance(20);
  ASSERT_EQ(sock.State(), plat::kSockConnected);

  // The bytes arrive 10 ms into the Sleep but stay queued until RunPending delivers them.
  P().LastSocket().PeerSend({1, 2, 3}, 10);
  P().Sleep(400);
  EXPECT_TRUE(got.empty());
  P().RunPending();
  EXPECT_EQ(got, (Bytes{1, 2, 3}));
}

TEST_F(EventLoopTest, SplitArrivalsReachTheHandlerInOrder) {
  auto& form = plat::TheForm<TestForm>();
  auto& sock = form.AddSocket("Winsock1");
  std::vector<long> sizes;
  Bytes got;
  sock.OnDataArrival = [&](long n) {
    sizes.push_back(n);
    Bytes b = sock.GetData();
    got.insert(got.end(), b.begin(), b.end());
  };
  sock.Connect();
  P().Advance(20);
  // 545 = 1 + 271 + 273. Each piece becomes its own arrival event carrying its size, and joined
  // together the pieces make the original bytes.
  Bytes frames(545);
  for (std::size_t i = 0; i < frames.size(); ++i)
    frames[i] = static_cast<std::uint8_t>(i * 7);
  P().LastSocket().PeerSendSplit(frames, {1, 271, 273});
  P().RunPending();
  EXPECT_EQ(sizes, (std::vector<long>{1, 271, 273}));
  EXPECT_EQ(got, frames);
}

TEST_F(EventLoopTest, TheSocketConnectsSendsClosesAndFailsAsTheGameCodeExpects) {
  auto& form = plat::TheForm<TestForm>();
  auto& sock = form.AddSocket("Winsock1");
  int closes = 0;
  sock.OnClose = [&] { ++closes; };

  // Sending before any connection is ignored and does not throw.
  sock.SendData({1});  // not connected: nothing, no failure
  sock.Connect();
  P().Advance(20);
  sock.SendData({9, 8});
  EXPECT_EQ(P().LastSocket().sent, (Bytes{9, 8}));

  P().LastSocket().PeerSend({5});
  sock.Close();  // closed at once; what was on its way is dropped, no Close event
  EXPECT_EQ(sock.State(), plat::kSockClosed);
  P().RunPending();
  EXPECT_TRUE(sock.GetData().empty());
  EXPECT_EQ(closes, 0);

  sock.Connect();
  P().Advance(20);
  // A close from the peer raises OnClose once and leaves the socket in kSockClosing.
  P().LastSocket().PeerClose();
  P().RunPending();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(sock.State(), plat::kSockClosing);

  // A refused connect leaves the socket in kSockError.
  P().connectOutcome = plat::ConnectOutcome::Refuse;
  sock.Connect();
  P().Advance(20);
  EXPECT_EQ(sock.State(), plat::kSockError);
}

}  // namespace
