// Leaving a table and the table reset.
#include "net/leave_table.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "chat/chat.h"
#include "net/player_detail.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "results/hand_records.h"
#include "results/result_windows.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"
#include "state/table_state.h"
#include "table/seat_change.h"
#include "table/table_canvas.h"
#include "table/table_reset.h"

namespace {

constexpr plat::Ms kCloseWaitLimitMs = 1000;
constexpr plat::Ms kCloseWaitStepMs = 10;

void UnloadSpeakBoxes() {
  for (plat::Form* f : plat::FormRegistry::Instance().Forms())
    if (f->Caption() == "speakbox") plat::UnloadForm(*f);
}

void StopTasksAndTimers() {
  g_bSendPending = g_bDataArrived = g_bLoginPending = g_bBlink = g_bWatchLink = false;
  g_watchLinkTicks = 0;
  g_bTurnCount = g_bReadyCount = false;
  g_bSpeakShow = 0;
  MainForm().TimerBong.SetEnabled(false);
  MainForm().TimerKeepAlive.SetEnabled(false);
}

// Mended: the loop on "still connected" had no bound; the socket reports closed at once
// after Close, and the wait now ends after 1 s whatever it reports.
void WaitUntilClosed(plat::TcpClient& sock) {
  plat::Platform& p = plat::Plat();
  const plat::Ms deadline = p.Now() + kCloseWaitLimitMs;
  while (sock.State() == plat::kSockConnected && p.Now() < deadline)
    p.Pump(kCloseWaitStepMs);
}

void ClearSeatRecords() {
  MainFormT& f = MainForm();
  for (int k = 0; k <= 3; ++k) {
    f.Tou(k).SetPicture({});
    f.Nid(k).SetCaption("");
    f.Cash(k).SetCaption("");
    f.Level(k).SetCaption("");
    custom(k).name = "";
    custom(k).seat = 0;
    ClearTableFields(Detail(k));
  }
}

void DeleteHandRecords() {
  // The file the saves of this run chose, wherever that is.
  const std::filesystem::path file = HandRecordFile();
  std::error_code ec;
  std::filesystem::remove(file, ec);  // a missing file is not an error
}

}  // namespace

WireFrame BuildLeaveFrame() {
  WireFrame frame;
  frame.Fill(0);
  frame(kCmdOffset) = static_cast<Byte>(CMD_READY);
  frame(kSeatOffset) = custom(0).seat;
  return frame;
}

void LeaveTable() {
  MainFormT& f = MainForm();
  const WireFrame frame = BuildLeaveFrame();
  // Straight onto the socket: the send ring would hold it until the next scheduler tick,
  // and the scheduler stops below.
  if (f.Winsock1.State() == plat::kSockConnected)
    f.Winsock1.SendData(plat::Bytes(frame.begin(), frame.end()));
  StopTasksAndTimers();
  DoEventsWait(g_bReconAccepted != 0 ? 0.8f : 0.4f);
  g_bCanRecon = 0;

  f.TimerShuffle.SetEnabled(false);
  EndSeatChange();
  UnloadSpeakBoxes();
}

void ResetTable() {
  MainFormT& f = MainForm();
  g_bWatchLink = false;
  g_bPlaying = 0;
  g_anNiuDown(kNextHandButton) = true;
  StopTasksAndTimers();
  f.Sysmsg(0).Clear();
  f.Sysmsg(1).Clear();
  g_bRoundEnd = 0;

  f.Winsock1.Close();
  g_bConnecting = 0;
  WaitUntilClosed(f.Winsock1);

  ClearSeatRecords();
  ClearResultWindows();
  for (int k = 0; k <= 3; ++k)
    f.OK(k).SetVisible(false);
  for (int k = 0; k <= 2; ++k) {
    f.Speak(k).SetVisible(false);
    f.tsSpeak(k).SetVisible(false);
  }
  f.Words.SetVisible(false);
  ClearChatLog();

  // The remaining flags and counters of leaving: dispatch mark, idle count, desk and
  // next-hand state.
  ResetTableState();
  f.VX_Image.SetVisible(false);
  f.imgKoupai(0).SetVisible(false);
  f.imgKoupai(1).SetVisible(false);
  HideActionButtons();
  DeleteHandRecords();
  for (int k = 0; k <= 3; ++k) {
    f.labRright(k).SetVisible(false);
    f.labRright(k).SetCaption("明");
  }
  g_juNum = 0;
  f.SetWindowState(1);
  UnloadSpeakBoxes();

  f.lbwealth.SetCaption("0");
  f.lbwealth.SetVisible(false);
  f.Imgwealth.SetVisible(false);
  for (int k = 0; k <= 3; ++k)
    g_wealth(k) = 0;
  // Mended: a result still awaited from the plug-in was shown and booked at the next table
  // the hall seated the player at; it goes with the table it belongs to.
  g_bScorePending = 0;
  g_bPropScore = 0;
  if (Prop_GameDllState > 0) ExitGameDll(0);
}

void EmptyTable() {
  g_bDeskInit = 0;
  ResetTable();
  InitGameData();
  ClearDesk();
}
