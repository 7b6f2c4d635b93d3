// The scheduler's tick, the send, receive and login tasks, the silence handling and the
// hand-end hold.
#include "net/main_loop/scheduler.h"

#include "dispatch/dispatcher.h"
#include "net/hall_link.h"
#include "net/leave_table.h"
#include "net/main_loop/countdowns.h"
#include "net/main_loop/props_tail.h"
#include "net/recv_frame.h"
#include "net/rings.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "state/link_state.h"
#include "state/main_form.h"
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

// The instruction-21 frame held at the head of the receive ring, and since when.
struct HeldLeave {
  bool active = false;
  Long readIndex = 0;
  WireFrame frame;
  plat::Ms since = 0;
};
HeldLeave held;

void Visit(Integer& counter, Integer period, bool armed, void (*task)()) {
  if (counter >= period && armed) task();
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
      SilenceHandling();
      g_silenceTicks = 0;
    }
  }
  if (RecvBytesWaiting() >= kFrameSize) {
    const Long readIndex = g_recvRead;
    RecvFrame(g_recvBuf);
    if (!HoldForHandEnd(readIndex)) {
      if (g_bPlaying != 0) g_silenceTicks = 0;
      DispatchInstruction(Rinfo);
    }
  }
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
  MainFormT& f = MainForm();
  f.TimerBong.SetEnabled(false);

  for (Integer* counter : {&g_sendTicks, &g_recvTicks, &g_loginTicks, &g_blinkTicks,
                           &g_watchLinkTicks, &g_turnTicks, &g_readyTicks, &g_speakTicks})
    ++*counter;

  Visit(g_sendTicks, kSendPeriod, g_bSendPending, SendTask);
  Visit(g_recvTicks, kRecvPeriod, g_bDataArrived, RecvTask);
  Visit(g_loginTicks, kLoginPeriod, g_bLoginPending, LoginTask);
  Visit(g_blinkTicks, kBlinkPeriod, g_bBlink, BlinkTask);
  Visit(g_turnTicks, kTurnPeriod, g_bTurnCount && g_bAtTable != 0, TurnCountdownTask);
  Visit(g_readyTicks, kReadyPeriod, g_bReadyCount, ReadyCountdownTask);
  Visit(g_watchLinkTicks, kWatchLinkPeriod, g_bWatchLink, LinkWatchdogTask);
  Visit(g_speakTicks, kSpeakPeriod, g_bSpeakShow != 0, BubbleHideTask);

  RunPropsTail();
  f.TimerBong.SetEnabled(true);
}
