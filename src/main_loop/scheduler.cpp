// The scheduler's tick, the send, receive and login tasks, the silence handling and the
// hand-end hold.
#include "main_loop/scheduler.h"

#include <algorithm>

#include "dispatch/dispatcher.h"
#include "main_loop/countdowns.h"
#include "main_loop/props_tail.h"
#include "net/hall_link.h"
#include "net/leave_table.h"
#include "net/recv_frame.h"
#include "net/rings.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "results/result_forms.h"
#include "services/decode_ahead.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

// Task periods in ticks.
constexpr Integer kSendPeriod = 1;
constexpr Integer kRecvPeriod = 2;
constexpr Integer kLoginPeriod = 4;
constexpr Integer kBlinkPeriod = 8;
constexpr Integer kTurnPeriod = 20;
constexpr Integer kReadyPeriod = 20;
constexpr Integer kWatchLinkPeriod = 40;
constexpr Integer kSpeakPeriod = 40;

constexpr Long kSilenceLimit = 5000;  // receive runs: 500 s at two ticks a run

// Props frames that wait for the next hand start instead of going out (value(0) / 8).
constexpr int kHeldCode1 = 129;
constexpr int kHeldCode2 = 386;

bool tickRunning = false;
// The receive task handled a frame in this tick: nothing is decoded ahead in it.
bool frameHandled = false;
std::function<void(const char*)> observer;

// The longest the scheduler sleeps with nothing to do: a state change made outside any
// handler (none is known) would still be seen within this.
constexpr int kMaxSleepTicks = 100;

// The instruction-21 frame held at the head of the receive ring, and since when.
struct HeldLeave {
  bool active = false;
  Long readIndex = 0;
  WireFrame frame;
  plat::Ms since = 0;
};
HeldLeave held;

void Visit(Integer& counter, Integer period, bool armed, void (*task)(), const char* name) {
  if (counter >= period && armed) {
    if (observer && name) observer(name);
    task();
  }
  if (counter >= period) counter = 0;
}

WireFrame TakeFromSendRing() {
  WireFrame frame;
  for (int i = 0; i < kFrameSize; ++i) {
    frame(i) = g_sendBuf(g_sendRead);
    g_sendRead = (g_sendRead + 1) % kRingSize;
  }
  return frame;
}

void SendTask() {
  MainFormT& f = MainForm();
  if (SendBytesWaiting() < kFrameSize || f.Winsock1.State() != plat::kSockConnected) {
    // Not connected: the frames stay in the ring until the next queued frame arms the task.
    g_bSendPending = false;
    g_sendTicks = 0;
    return;
  }
  const WireFrame frame = TakeFromSendRing();
  const int code = (frame(kValueOffset) * 256 + frame(kValueOffset + 1)) / 8;
  const bool props = frame(kCmdOffset) == INS_PROP_ACTION;
  if (props && g_bHold129 != 0 && code == kHeldCode1) {
    g_bHold129 = 0;
    g_heldFrame1 = frame;
  } else if (props && g_bPlaying == 0 && g_bHold386 != 0 && code == kHeldCode2) {
    g_bHold386 = 0;
    g_heldFrame2 = frame;
  } else {
    f.Winsock1.SendData(plat::Bytes(frame.begin(), frame.end()));
  }
  g_sendTicks = 0;
}

void SilenceHandling() {
  if (!FindHallWindow()) plat::Plat().EndProgram("silence: the hall window is gone");
  MainFormT& f = MainForm();
  f.Sysmsg(0).Clear();
  f.Sysmsg(0).AddItem("已经与服务器断开连接，请重新入座！");
  if (Prop_GameDllState > 0) ExitGameDll(0);
  f.SetWindowState(1);
  RestoreHall();
  EmptyTable();
}

// While the hand's result is awaited an instruction-21 frame stays at the head of the ring.
// Mended: the hold had no end, and the frames that would end it wait behind it; after 30 s
// the same frame is dispatched anyway.
bool HoldForHandEnd(Long readIndex) {
  if (g_bRoundEnd == 0 || Rinfo.cmd != INS_PLAYER_LEFT) {
    held.active = false;
    return false;
  }
  const plat::Ms now = plat::Plat().Now();
  if (!held.active || held.readIndex != readIndex || !(held.frame == Msg) || now < held.since) {
    held = HeldLeave{true, readIndex, Msg, now};
  }
  if (now - held.since >= kHandEndHoldLimitMs) {
    held.active = false;
    return false;
  }
  g_recvRead = readIndex;
  plat::Timer& keepAlive = MainForm().TimerKeepAlive;
  if ((Rinfo.seat & 15) != custom(0).seat && !keepAlive.Enabled()) keepAlive.SetEnabled(true);
  return true;
}

void RecvTask() {
  if (g_bPlaying != 0) {
    ++g_silenceTicks;
    if (g_silenceTicks >= kSilenceLimit) {
      if (observer) observer("silence");
      SilenceHandling();
      g_silenceTicks = 0;
    }
  }
  if (RecvBytesWaiting() >= kFrameSize) {
    if (observer) observer("receive");
    const Long readIndex = g_recvRead;
    RecvFrame(g_recvBuf);
    if (!HoldForHandEnd(readIndex)) {
      if (g_bPlaying != 0) g_silenceTicks = 0;
      frameHandled = true;
      DispatchInstruction(Rinfo);
    }
  }
  // The socket does not raise its arrival again for bytes it already holds: what the ring
  // could not take is fetched here, as the frames taken make room.
  TakeFromSocket();
  // g_bDataArrived stays set: the task polls until a table reset clears it.
  g_recvTicks = RecvBytesWaiting() >= kFrameSize ? 1 : 0;
}

void LoginTask() {
  PostToHall(HALL_CONNECT);
  MainFormT& f = MainForm();
  if (f.Winsock1.State() != plat::kSockConnected) return;
  g_bConnecting = TRUE16;
  // Straight to the socket, not through the ring: the login frame carries no echo token.
  f.Winsock1.SendData(plat::Bytes(g_loginFrame.begin(), g_loginFrame.end()));
  g_bWatchLink = true;
  g_watchLinkTicks = 0;
  g_bLoginPending = false;
  g_loginTicks = 0;
  if (PropsActive()) Prop_GameDll->rec_state(kRecStateLink, true);
  QueueHandPictures();
  QueueScoreSheetAhead();
  QueueTileCopiesAhead();
}

// ---- sleeping through idle ticks
//
// A tick on which no task is due, or on which the due tasks would only move their counters,
// changes nothing but the counters; the scheduler sleeps through such ticks and, when it
// wakes or before any other handler runs, moves the counters on exactly as those visits
// would have.

// Ticks from now until a counter reaches its period: the tick of the task's next visit.
int TicksToVisit(Integer counter, Integer period) {
  return counter >= period - 1 ? 1 : period - counter;
}

// The next tick on which any task can act, from 1 (the next tick) up to the bound.
int TicksUntilWork() {
  // Every tick: a frame to send (or the flag to drop), the props pump, a result waiting,
  // the chest countdown, pictures to decode ahead.
  if (g_bSendPending || g_bPropPump != 0 || g_bScorePending != 0 || g_bBaoCountdown != 0 ||
      PicturesWaiting() > 0)
    return 1;
  int next = kMaxSleepTicks;
  auto upTo = [&](int ticks) { next = std::min(next, ticks); };
  if (g_bDataArrived) {
    const int firstVisit = TicksToVisit(g_recvTicks, kRecvPeriod);
    if (ReceivedBytesWaiting()) {
      upTo(firstVisit);
    } else if (g_bPlaying != 0) {
      // An empty visit counts the silence; the one that reaches the limit acts.
      const Long visitsLeft = std::max<Long>(1, kSilenceLimit - g_silenceTicks);
      upTo(static_cast<int>(
          std::min<Long>(kMaxSleepTicks, firstVisit + (visitsLeft - 1) * kRecvPeriod)));
    }
  }
  if (g_bLoginPending) upTo(TicksToVisit(g_loginTicks, kLoginPeriod));
  if (g_bBlink && BlinkHasWork()) upTo(TicksToVisit(g_blinkTicks, kBlinkPeriod));
  if (g_bTurnCount && g_bAtTable != 0) upTo(TicksToVisit(g_turnTicks, kTurnPeriod));
  if (g_bReadyCount) upTo(TicksToVisit(g_readyTicks, kReadyPeriod));
  if (g_bWatchLink && LinkWatchdogHasWork()) upTo(TicksToVisit(g_watchLinkTicks, kWatchLinkPeriod));
  if (g_bSpeakShow != 0 && BubblesShown()) upTo(TicksToVisit(g_speakTicks, kSpeakPeriod));
  return std::max(1, next);
}

// What `ticks` ticks on which nothing acted did: every counter moved on, and each empty
// visit of the receive task during a hand counted the silence.
void AdvanceSleptTicks(int ticks) {
  struct Counter {
    Integer& value;
    Integer period;
  };
  const Counter counters[] = {{g_sendTicks, kSendPeriod},           {g_recvTicks, kRecvPeriod},
                              {g_loginTicks, kLoginPeriod},         {g_blinkTicks, kBlinkPeriod},
                              {g_watchLinkTicks, kWatchLinkPeriod}, {g_turnTicks, kTurnPeriod},
                              {g_readyTicks, kReadyPeriod},         {g_speakTicks, kSpeakPeriod}};
  for (int i = 0; i < ticks; ++i) {
    for (const Counter& c : counters) {
      if (++c.value < c.period) continue;
      if (&c.value == &g_recvTicks && g_bDataArrived && g_bPlaying != 0) ++g_silenceTicks;
      c.value = 0;
    }
  }
}

struct TickGuard {
  TickGuard() { tickRunning = true; }
  ~TickGuard() { tickRunning = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
};

}  // namespace

void TimerBong_Timer() {
  // Mended: the hall's reconnect order and a proxy success can enable TimerBong inside a
  // pumping wait of a tick, which let a tick run inside itself; a nested tick returns at once.
  if (tickRunning) return;
  TickGuard guard;
  frameHandled = false;
  if (observer) observer("tick");
  MainFormT& f = MainForm();
  f.TimerBong.SetEnabled(false);

  for (Integer* counter : {&g_sendTicks, &g_recvTicks, &g_loginTicks, &g_blinkTicks,
                           &g_watchLinkTicks, &g_turnTicks, &g_readyTicks, &g_speakTicks})
    ++*counter;

  Visit(g_sendTicks, kSendPeriod, g_bSendPending, SendTask, "send");
  // The receive task tells for itself: most of its visits find nothing to read.
  Visit(g_recvTicks, kRecvPeriod, g_bDataArrived, RecvTask, nullptr);
  Visit(g_loginTicks, kLoginPeriod, g_bLoginPending, LoginTask, "login");
  Visit(g_blinkTicks, kBlinkPeriod, g_bBlink, BlinkTask, "blink");
  Visit(g_turnTicks, kTurnPeriod, g_bTurnCount && g_bAtTable != 0, TurnCountdownTask, "turn");
  Visit(g_readyTicks, kReadyPeriod, g_bReadyCount, ReadyCountdownTask, "ready");
  Visit(g_watchLinkTicks, kWatchLinkPeriod, g_bWatchLink, LinkWatchdogTask, "watchdog");
  Visit(g_speakTicks, kSpeakPeriod, g_bSpeakShow != 0, BubbleHideTask, "bubble");

  if (observer && (g_bPropPump != 0 || g_bScorePending != 0 || g_bBaoCountdown != 0))
    observer("tail");
  RunPropsTail();
  // Only in a tick that handled no frame, so that a frame's handling never waits for them.
  if (!frameHandled && PicturesWaiting() > 0) {
    if (observer) observer("decode");
    DecodeSomeAhead();
  }
  f.TimerBong.SetEnabled(true);
  if (plat::Plat().SleepsThroughIdleTicks())
    f.TimerBong.SleepBeats(TicksUntilWork(), AdvanceSleptTicks);
}

void ObserveSchedulerTasks(std::function<void(const char*)> fn) {
  observer = std::move(fn);
}
