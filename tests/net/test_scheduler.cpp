// The scheduler's tick and its link tasks: one frame each way per tick, the props holds,
// the hand-end hold and its bound, the silence handling, the login and the tick that never
// runs inside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_loop/scheduler.h"
#include "net/hall_link.h"
#include "net/rings.h"
#include "net/send_frame.h"
#include "net/window_frame.h"
#include "platform/form.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/recording_props.h"
#include "support/startup_fixture.h"

namespace {

// Each test starts its own program through StartTest, so global link state does not carry over
// from one test to the next.
class Scheduler : public StartupTest {
 protected:
  // Advances one tick at a time until pred holds; false after maxMs.
  bool TickUntil(const std::function<bool()>& pred, plat::Ms maxMs = 2000) {
    // P().AdvanceUntil moves time forward tick by tick and stops once pred holds. It returns false
    // if pred never held within maxMs (2000 ms unless given), and callers wrap it in ASSERT_TRUE.
    return P().AdvanceUntil(pred, maxMs);
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }
  // Copies the first kFrameSize bytes of one socket send. bytes.at throws on a shorter send, so a
  // short send fails the test instead of being read past its end.
  static WireFrame Sent(const plat::Bytes& bytes) {
    WireFrame f;
    for (int i = 0; i < kFrameSize; ++i)
      f(i) = bytes.at(static_cast<std::size_t>(i));
    return f;
  }
};

// Frames 93 and 94 arrive in one chunk, but the tick that dispatches 93 leaves 94 in the ring.
// g_token(0) then comes from the first frame's token.
TEST_F(Scheduler, TwoFramesOfOneArrivalAreDispatchedOnTwoTicksBeforeThatTicksCountdowns) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  peer.PeerSend(Stream({Frame(93).Token(1, 1), Frame(94).Token(2, 2)}));
  ASSERT_TRUE(TickUntil([&] { return Has(props.calls, "Rec_MSG 93"); }));
  EXPECT_FALSE(Has(props.calls, "Rec_MSG 94"));
  EXPECT_EQ(g_token(0), 1);

  // A turn that times out on the next tick; the idle limit makes it visible to the props
  // component.
  g_bTurnCount = true;
  g_bAtTable = TRUE16;
  g_countDown = 0;
  g_bTimeOutAct = TRUE16;
  g_idleLimit = 1;
  g_turnTicks = 19;
  props.calls.clear();
  // The recorded order shows 94 dispatched before the two key presses caused by the countdown in
  // the same 50 ms.
  P().Advance(50);
  // The idle limit's F1: from the scheduler, then from the canvas's boss key.
  EXPECT_EQ(props.calls,
            (std::vector<std::string>{"Rec_MSG 94", "SetKeyDown 112", "SetKeyDown 112"}));
  // The token now comes from frame 94, so each dispatched frame stamps its own token.
  EXPECT_EQ(g_token(0), 2);
}

// The keep-alives queued while the socket is closed stay in the send ring. After a reconnect, a
// newly queued frame is needed before anything goes out, and then all of them go out one per tick.
TEST_F(Scheduler, FramesQueuedWhileClosedWaitAndThenGoOneATick) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  MainFormT& f = MainForm();
  peer.PeerClose();
  P().RunPending();
  ASSERT_EQ(f.Winsock1.State(), plat::kSockClosed);
  for (int i = 0; i < 3; ++i)
    TimerKeepAlive_Timer();
  P().Advance(500);
  // Three keep-alives make 3 * kFrameSize waiting bytes, and g_bSendPending stays false while the
  // link is closed.
  EXPECT_EQ(SendBytesWaiting(), 3 * kFrameSize);
  EXPECT_FALSE(g_bSendPending);

  f.Winsock1.Connect();
  P().Advance(P().connectDelay + 500);
  EXPECT_TRUE(peer.sends.empty()) << "nothing arms the send task yet";
  TimerKeepAlive_Timer();
  // Three old frames plus the new one: after each 50 ms exactly one more send has happened, so the
  // counts run 1, 2, 3, 4.
  for (std::size_t n = 1; n <= 4; ++n) {
    P().Advance(50);
    EXPECT_EQ(peer.sends.size(), n);
  }
  P().Advance(200);
  // The ring is empty after the fourth frame, so another 200 ms sends nothing.
  EXPECT_EQ(peer.sends.size(), 4u);
}

// A scheduler test run once for each case of a table: every case starts its own program.
template <typename Case>
class SchedulerCases : public Scheduler, public ::testing::WithParamInterface<Case> {};

// The frame's cmd and value 0, the three flags set before it is queued twice, and which of the two
// held buffers keeps the second copy.
struct HoldCase {
  Integer cmd;
  int value0;
  Integer hold129, hold386, playing;
  int held;  // 0 sent, 1 into g_heldFrame1, 2 into g_heldFrame2
};
using PropsHolds = SchedulerCases<HoldCase>;

// The same frame is queued twice. If the hold applies, one copy is sent and the other stays in a
// held buffer; otherwise both copies are sent.
TEST_P(PropsHolds, PropsFramesAreHeldOnceByTheirHold) {
  const HoldCase& c = GetParam();
  SCOPED_TRACE(std::to_string(c.cmd) + " " + std::to_string(c.value0));
  plat::HeadlessSocket& peer = StartLoggedIn();
  g_bHold129 = c.hold129;
  g_bHold386 = c.hold386;
  g_bPlaying = c.playing;
  WireFrame frame = Frame(c.cmd).Value(0, c.value0);
  QueueFrame(frame);
  QueueFrame(frame);
  P().Advance(200);
  ASSERT_EQ(peer.sends.size(), c.held == 0 ? 2u : 1u);
  // This checks only the low byte of value 0, e.g. 1035 = 4 * 256 + 11, so the byte is 11.
  EXPECT_EQ(Sent(peer.sends.back())(kValueOffset + 1), c.value0 & 255);
  if (c.held != 0) {
    const WireFrame& kept = c.held == 1 ? g_heldFrame1 : g_heldFrame2;
    EXPECT_EQ(kept(kValueOffset + 1), c.value0 & 255);
  }
  // The expected flag is true only if the case set hold129 and did not hold into g_heldFrame1. For
  // example, the first case starts at -1 and must end at 0.
  EXPECT_EQ(g_bHold129 != 0, c.hold129 != 0 && c.held != 1) << "a hold is used up";
}

// Tracing the rows: 45/1035 with hold129 on is held into frame 1, and 45/1040 is sent twice even
// with hold386 on. 45/3090 with hold386 on is held into frame 2 when not playing and sent when
// playing. Cmd 44 is never held.
const HoldCase kHoldCases[] = {
    {45, 1035, -1, 0, 0, 1}, {45, 1032, -1, 0, -1, 1}, {45, 1040, -1, -1, 0, 0},
    {45, 3090, 0, -1, 0, 2}, {45, 3090, 0, -1, -1, 0}, {44, 1035, -1, -1, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(HoldsAndPlaying, PropsHolds, ::testing::ValuesIn(kHoldCases));

// The own seat is 1 and seat 2 leaves while g_bRoundEnd is set. The leave frame stays at the head
// of the ring for 10 s, and frame 93 behind it waits too.
TEST_F(Scheduler, APlayerLeavingWaitsAtTheHeadWhileTheHandsResultIsAwaited) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  MainFormT& f = MainForm();
  custom(0).seat = 1;
  g_bRoundEnd = TRUE16;
  // The keep-alive is turned off first, so its being on afterwards comes from the leave frame
  // being examined.
  f.TimerKeepAlive.SetEnabled(false);
  peer.PeerSend(Stream({Frame(INS_PLAYER_LEFT).Seat(2).Token(1, 1), Frame(93).Token(2, 2)}));
  P().Advance(10000);
  EXPECT_FALSE(Has(props.calls, "Rec_MSG 93"));
  EXPECT_EQ(g_token(0), 0) << "not even the token was taken";
  EXPECT_TRUE(f.TimerKeepAlive.Enabled()) << "another seat leaves: the keep-alive goes on";

  g_bRoundEnd = 0;
  ASSERT_TRUE(TickUntil([&] { return Has(props.calls, "Rec_MSG 93"); }, 200));
  EXPECT_EQ(g_token(0), 2);
}

// This time the own seat leaves. The hold still releases the leave frame once kHandEndHoldLimitMs
// has passed since arrival, and frame 93 follows within 100 ms.
TEST_F(Scheduler, TheHandEndHoldLetsTheSameFrameGoAfterThirtySeconds) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  custom(0).seat = 1;
  g_bRoundEnd = TRUE16;
  peer.PeerSend(Stream({Frame(INS_PLAYER_LEFT).Seat(1).Token(1, 1), Frame(93).Token(2, 2)}));
  const plat::Ms arrived = P().Now();
  P().Advance(kHandEndHoldLimitMs - 200);
  EXPECT_EQ(g_token(0), 0);
  EXPECT_FALSE(MainForm().TimerKeepAlive.Enabled()) << "the own seat leaves";
  ASSERT_TRUE(TickUntil([&] { return g_token(0) == 1; }, 400));
  // The token appears no earlier than the limit, so the frame was not let go early.
  EXPECT_GE(P().Now() - arrived, kHandEndHoldLimitMs);
  ASSERT_TRUE(TickUntil([&] { return Has(props.calls, "Rec_MSG 93"); }, 100));
}

// The fixture puts a playing link close to the silence limit, so the next few hundred ms decide
// the outcome.
class LongSilence : public Scheduler {
 protected:
  // Logged in and playing, two receive runs short of 500 s without a frame.
  void SetUp() override {
    Scheduler::SetUp();
    StartLoggedIn().PeerSend(Frame(93).ToBytes());  // the receive task polls from here on
    P().Advance(200);
    g_bPlaying = TRUE16;
    g_silenceTicks = 4998;
    // Cleared so that the tests see only the hall messages that the silence handling causes.
    P().hallReceived.clear();
  }
};

// 300 ms covers the two remaining receive runs. The seat is given up: the window is restored,
// g_bPlaying is cleared, the socket is closed and the counter is reset.
TEST_F(LongSilence, DuringAHandGivesTheSeatUp) {
  MainFormT& f = MainForm();
  P().Advance(300);
  EXPECT_EQ(f.WindowState(), 1);
  EXPECT_TRUE(HallRestored());
  EXPECT_EQ(g_bPlaying, 0);
  EXPECT_EQ(f.Winsock1.State(), plat::kSockClosed);
  EXPECT_EQ(g_silenceTicks, 0);
  EXPECT_TRUE(f.TimerBong.Enabled()) << "the tick's end wins over the reset";
  EXPECT_FALSE(P().ended);
}

// With no windows left, the same silence ends the program and ProgramEnded propagates out of
// Advance.
TEST_F(LongSilence, DuringAHandEndsWithoutTheHall) {
  P().windows.clear();
  EXPECT_THROW(P().Advance(300), plat::ProgramEnded);
}

// A frame arriving resets the silence count, so 4000 drops below 3 within 200 ms.
TEST_F(Scheduler, ASilentHandIsNotCutShortByFrames) {
  plat::HeadlessSocket& peer = StartLoggedIn();
  g_bPlaying = TRUE16;
  g_silenceTicks = 4000;
  peer.PeerSend(Frame(93).ToBytes());
  P().Advance(200);
  EXPECT_LT(g_silenceTicks, 3);
}

// connectDelay is the platform's connect latency; sentAt is the first moment the login must be
// seen on the socket.
struct LoginCase {
  plat::Ms connectDelay;
  plat::Ms sentAt;
};
using LoginRun = SchedulerCases<LoginCase>;

// Nothing has been sent at sentAt - 1 and exactly one frame has been sent at sentAt. A 10 ms
// connection logs in at 200 ms, and a 300 ms connection at 400 ms.
TEST_P(LoginRun, TheLoginGoesOutOnTheFirstLoginRunAfterTheConnection) {
  const LoginCase& c = GetParam();
  SCOPED_TRACE(c.connectDelay);
  P().connectDelay = c.connectDelay;
  Start();
  plat::HeadlessSocket& peer = P().LastSocket();
  P().Advance(c.sentAt - 1);
  EXPECT_TRUE(peer.sends.empty());
  // Cleared just before the deciding millisecond, so the single hall message found belongs to the
  // login run.
  P().hallReceived.clear();
  P().Advance(1);
  ASSERT_EQ(peer.sends.size(), 1u);
  EXPECT_EQ(Sent(peer.sends[0]), g_loginFrame) << "as built, without a token";
  ASSERT_EQ(P().hallReceived.size(), 1u);
  EXPECT_EQ(P().hallReceived[0].msg, HALL_CONNECT);
  EXPECT_FALSE(P().hallReceived[0].sent);
  EXPECT_TRUE(g_bWatchLink);
  EXPECT_EQ(g_bConnecting, TRUE16);
  EXPECT_FALSE(g_bLoginPending);
}

INSTANTIATE_TEST_SUITE_P(QuickAndSlowConnection, LoginRun,
                         ::testing::Values(LoginCase{10, 200}, LoginCase{300, 400}));

// A form whose timer stands for what may run in a pumping wait of a tick: the hall's
// reconnect order enables TimerBong, and something calls the tick.
class Intruder : public plat::Form {
 public:
  Intruder() : plat::Form("Intruder"), timer(AddTimer("timer", 20, true)) {
    timer.OnTimer = [] {
      MainForm().TimerBong.SetEnabled(true);
      TimerBong_Timer();
    };
  }
  // A reference to the timer that AddTimer created on this form; the form owns it.
  plat::Timer& timer;
};

// The props call CheckSendBuff pumps messages for 0.2 s while a 20 ms timer keeps calling the tick
// from inside. g_sendTicks is unchanged afterwards, which shows none of those nested calls ran a
// tick.
TEST_F(Scheduler, ATickNeverRunsInsideItself) {
  StartLoggedIn();
  RecordingPropsComponent& props = InstallRecordingProps(1);
  g_bPropPump = TRUE16;
  props.onCall = [&](const std::string& line) {
    if (line != "CheckSendBuff") return;
    plat::TheForm<Intruder>();
    const Integer ticks = g_sendTicks;
    // 0.2 s at 20 ms gives the intruder about ten chances to call TimerBong_Timer.
    DoEventsWait(0.2f);
    EXPECT_EQ(g_sendTicks, ticks) << "no tick ran inside the wait";
    plat::UnloadForm(plat::TheForm<Intruder>());
  };
  P().Advance(50);
  EXPECT_EQ(std::count(props.calls.begin(), props.calls.end(), "CheckSendBuff"), 1);
  // TimerBong stays enabled after the outer tick returns, so the scheduler keeps running.
  EXPECT_TRUE(MainForm().TimerBong.Enabled());
  // The handler is removed, so the next tick runs normally and adds exactly one CheckSendBuff.
  props.onCall = nullptr;
  P().Advance(50);
  EXPECT_EQ(std::count(props.calls.begin(), props.calls.end(), "CheckSendBuff"), 2)
      << "the ticks go on";
}

}  // namespace
