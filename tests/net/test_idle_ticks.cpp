// Sleeping through idle ticks changes nothing the server, the hall or the player can see:
// for each script the tasks run on the same ticks and the same bytes go out with the
// scheduler sleeping and ticking every 50 ms, and the sleeping run wakes less often.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main_loop/countdowns.h"
#include "main_loop/scheduler.h"
#include "net/send_frame.h"
#include "services/decode_ahead.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/frame_builder.h"
#include "support/startup_fixture.h"

namespace {

struct Trace {
  std::vector<std::pair<plat::Ms, std::string>> tasks;
  std::vector<plat::Bytes> sent;  // per socket, in the order they were made
  std::vector<std::uint32_t> hall;
  std::vector<long> counters;  // every tick counter and the silence, caught up at the end
  int ticks = 0;
};

class IdleTicks : public StartupTest {
 protected:
  using Script = void (IdleTicks::*)();

  // One run of a script from a fresh program.
  Trace Run(Script script, bool sleeping) {
    P().sleepThroughIdleTicks = sleeping;
    Trace t;
    ObserveSchedulerTasks([&](const char* task) {
      const std::string name = task;
      if (name == "tick") {
        ++t.ticks;
      } else if ((name == "blink" && !BlinkHasWork()) || (name == "bubble" && !BubblesShown()) ||
                 (name == "watchdog" && !LinkWatchdogHasWork())) {
        // A visit that changes nothing: the sleeping run sleeps through it.
      } else {
        t.tasks.emplace_back(P().Now(), task);
      }
    });
    (this->*script)();
    ObserveSchedulerTasks(nullptr);
    InHandler([&] {
      t.counters = {g_sendTicks, g_recvTicks,  g_loginTicks, g_blinkTicks,   g_watchLinkTicks,
                    g_turnTicks, g_readyTicks, g_speakTicks, g_silenceTicks, P().Now() % 50};
    });
    for (plat::HeadlessSocket* s : P().sockets)
      t.sent.push_back(s->sent);
    for (const plat::HallMessage& m : P().hallReceived)
      t.hall.push_back(m.msg);
    return t;
  }

  // Program code runs in handlers; a script's own changes go through one as well.
  void InHandler(const std::function<void()>& fn) { MainForm().Dispatch(fn); }

 public:
  // ---- the scripts

  // Connected at an odd moment, logged in on the fourth tick, then the watchdog alone.
  void LoginThenIdle() {
    P().connectDelay = 137;
    Start();
    P().Advance(12000);
  }

  // Frames split across arrivals that fall between ticks, and a chat sent from a handler.
  void FramesAndSends() {
    plat::HeadlessSocket& peer = StartLoggedIn();
    P().Advance(3333);
    peer.PeerSendSplit(Stream({Frame(INS_LOGIN_RESULT).Value(3, 1).Value(1, 8).Token(1, 2),
                               Frame(93).Token(3, 4), Frame(94).Token(5, 6)}),
                       {100, 300, 5}, 17);
    P().Advance(2021);
    InHandler([] {
      WireFrame frame;
      frame(kCmdOffset) = static_cast<Byte>(CMD_CHAT);
      QueueFrame(frame);
      QueueFrame(frame);
    });
    P().Advance(7000);
    peer.PeerSend(Frame(93).Token(7, 8).ToBytes(), 9);
    P().Advance(6000);
  }

  // The hall's questions and a click between ticks, while logged in.
  void HallAndClicks() {
    StartLoggedIn();
    P().Advance(1234);
    P().HallPostToClient(0x465);
    P().Advance(777);
    P().Click(MainForm(), 5, 5);
    P().Advance(2222);
    P().HallSendToClient(0x465);
    P().Advance(5000);
  }

  // A turn countdown, the blink of a discard and a bubble, armed at odd moments.
  void Countdowns() {
    StartLoggedIn();
    P().Advance(1111);
    InHandler([] {
      g_bAtTable = TRUE16;
      g_bTurnCount = true;
      g_countDown = 3;
      g_bTimeOutAct = 0;
      g_turnTicks = 0;
    });
    P().Advance(2345);
    InHandler([] {
      MainForm().MJ_Image(5).SetVisible(true);
      g_curPaiImage = 5;
      g_prevPaiImage = -1;
      g_blinkCount = 3;
      g_bBlink = true;
      g_blinkTicks = 0;
    });
    P().Advance(4000);
    InHandler([] {
      g_bReadyCount = true;
      g_countDown = 2;
      g_readyTicks = 7;
      g_handPhase = 0;
    });
    P().Advance(6000);
  }

  // The blink on for the rest of the table's time with nothing to blink, a chat line that
  // flashes the button, and a bubble shown and hidden.
  void IdleBlinkAndBubble() {
    plat::HeadlessSocket& peer = StartLoggedIn();
    InHandler([] {
      g_bBlink = true;
      g_blinkTicks = 3;
    });
    P().Advance(2500);
    peer.PeerSend(Frame(INS_CHAT).Seat(2).Text(16, "hi").Token(1, 2).ToBytes(), 7);
    P().Advance(5000);
    InHandler([] {
      MainForm().Speak(1).SetVisible(true);
      g_bSpeakShow = 1;
      g_speakTicks = 0;
    });
    P().Advance(5000);
  }

  // The server drops the link: the watchdog notices, and the automatic reconnect connects
  // and logs in again.
  void WatchdogAndReconnect() {
    plat::HeadlessSocket& peer = StartLoggedIn();
    InHandler([] { g_bCanRecon = TRUE16; });
    P().Advance(3001);
    peer.PeerClose(3);
    P().Advance(15000);
  }

  // A player leaving waits at the head of the ring until the hand's result has come.
  void HandEndHold() {
    plat::HeadlessSocket& peer = StartLoggedIn();
    InHandler([] {
      custom(0).seat = 1;
      g_bRoundEnd = TRUE16;
    });
    peer.PeerSend(Stream({Frame(INS_PLAYER_LEFT).Seat(2).Token(1, 1), Frame(93).Token(2, 2)}), 31);
    P().Advance(4000);
    InHandler([] { g_bRoundEnd = 0; });
    P().Advance(4000);
  }

  // A burst the ring cannot hold, arriving between ticks: the rest waits in the socket and
  // comes in as frames leave the ring.
  void BurstBeyondTheRing() {
    plat::HeadlessSocket& peer = StartLoggedIn();
    plat::Bytes burst;
    for (int i = 0; i < 200; ++i) {
      const plat::Bytes frame = Frame(93).Token(i >> 8 & 255, i & 255).ToBytes();
      burst.insert(burst.end(), frame.begin(), frame.end());
    }
    peer.PeerSend(burst, 23);
    P().Advance(15000);
  }

  // Silence during a hand: the empty receive runs count up to the limit while asleep.
  void SilenceDuringAHand() {
    StartLoggedIn().PeerSend(Frame(93).ToBytes());
    P().Advance(200);
    InHandler([] {
      g_bPlaying = TRUE16;
      g_silenceTicks = 4900;
    });
    P().Advance(12000);
  }
};

struct Case {
  const char* name;
  void (IdleTicks::*script)();
  bool sleeps;  // the script has idle stretches, so the sleeping run ticks less
};

class IdleTickScripts : public IdleTicks, public ::testing::WithParamInterface<Case> {};

TEST_P(IdleTickScripts, TasksRunOnTheSameTicksAndTheSameBytesGoOut) {
  const Case& c = GetParam();
  const Trace ticking = Run(c.script, false);
  TearDown();
  SetUp();
  const Trace sleeping = Run(c.script, true);

  EXPECT_EQ(sleeping.tasks, ticking.tasks);
  EXPECT_EQ(sleeping.sent, ticking.sent);
  EXPECT_EQ(sleeping.hall, ticking.hall);
  EXPECT_EQ(sleeping.counters, ticking.counters);
  EXPECT_FALSE(ticking.tasks.empty());
  if (c.sleeps) {
    EXPECT_LT(sleeping.ticks, ticking.ticks / 2);
  }
}

const Case kCases[] = {
    {"LoginThenIdle", &IdleTicks::LoginThenIdle, true},
    {"FramesAndSends", &IdleTicks::FramesAndSends, true},
    {"HallAndClicks", &IdleTicks::HallAndClicks, true},
    {"Countdowns", &IdleTicks::Countdowns, true},
    {"IdleBlinkAndBubble", &IdleTicks::IdleBlinkAndBubble, true},
    {"WatchdogAndReconnect", &IdleTicks::WatchdogAndReconnect, false},
    {"HandEndHold", &IdleTicks::HandEndHold, false},
    {"BurstBeyondTheRing", &IdleTicks::BurstBeyondTheRing, false},
    {"SilenceDuringAHand", &IdleTicks::SilenceDuringAHand, true},
};
INSTANTIATE_TEST_SUITE_P(Scripts, IdleTickScripts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

}  // namespace

// A table whose blink, watchdog and bubble hide have nothing to do wakes seldom.
TEST_F(IdleTicks, ABlinkOrABubbleHideWithNothingToDoIsSleptThrough) {
  P().sleepThroughIdleTicks = true;
  StartLoggedIn();
  P().AdvanceUntil([] { return PicturesWaiting() == 0; }, 20000);
  InHandler([] {
    g_bBlink = true;
    g_bSpeakShow = 1;
  });
  int ticks = 0;
  ObserveSchedulerTasks([&](const char* task) { ticks += std::string(task) == "tick"; });
  P().Advance(10000);
  ObserveSchedulerTasks(nullptr);
  EXPECT_LE(ticks, 3) << "a blink every 400 ms, a watchdog or a bubble hide every 2 s";
}
