// Instruction 16 with sub-code 1: a player left a formed table and its game is over. The
// client ends when its own seat is the one gone; otherwise it empties the other seats and
// tells the player to leave.
#include <string>

#include "dispatch/arms.h"
#include "dispatch/departures.h"
#include "net/exit_dialogs.h"
#include "platform/form.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "results/result_windows.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Byte kAllSeats = 15;
constexpr Single kNoticePauseSeconds = 2.0f;

void CloseAndEnd() {
  if (Prop_GameDllState > 0) ExitGameDll(0);
  MainForm().Winsock1.Close();
  plat::UnloadForm(MainForm());
  plat::Plat().EndProgram("table dissolved: the own seat is gone");
}

}  // namespace

void OnTableDissolved(InstrRecord& info) {
  const Byte present = info.seat & kAllSeats;  // the seat bits still at the table, 0..15
  if (present == kAllSeats) return;
  const Byte missing = kAllSeats - present;
  g_bReadyCount = false;
  g_bPlaying = 0;
  // The highest missing seat decides: the own one ends the client.
  if (RelativeSeat(missing) == 0) CloseAndEnd();
  g_bDeskInit = 0;

  std::string names;
  for (Byte bit : SEAT_BITS) {
    if ((missing & bit) == 0) continue;
    names += Detail(RelativeSeat(bit)).username + ",";
    g_dispatchMark = ToInteger(g_dispatchMark - 1);
  }
  for (Integer d = 1; d <= 3; ++d)
    ClearSeat(d);
  MainFormT& form = MainForm();
  form.Sysmsg(0).Clear();
  form.Sysmsg(1).Clear();
  form.Sysmsg(0).AddItem(names + "退出了游戏！ " + TickerTime());
  form.Sysmsg(1).AddItem("请退出重新开始游戏.");
  ShowHeroWindow();
  // Blocks: frames that arrive meanwhile wait in the socket and the ring.
  WaitSeconds(kNoticePauseSeconds);
  g_juNum = 0;
  ShowNotice("玩家" + names + "退出了游戏！游戏结束！");
  EndWatchingIfWatched();
}
