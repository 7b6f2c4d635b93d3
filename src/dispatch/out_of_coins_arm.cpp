// Instruction 16 with any sub-code but 0, 1 and 2: players without enough coins leave the
// table. When the own player is among them the link is shut without reconnecting, the
// other seats are emptied and the table is left.
#include <string>

#include "dispatch/arms.h"
#include "dispatch/departures.h"
#include "net/exit_dialogs.h"
#include "net/leave_table.h"
#include "props/props_component.h"
#include "results/result_windows.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "table/seat_change.h"

namespace {

constexpr Byte kAllSeats = 15;
constexpr int kChangeRoomOffset = 11;  // seat bits of removed players told to change rooms
constexpr const char* kSeparator = "，";

// The names of the removed players other than the own one, in seat order.
std::string OtherNames(Byte removed) {
  std::string others;
  for (Byte bit : SEAT_BITS) {
    if ((removed & bit) == 0 || bit == custom(0).seat) continue;
    if (!others.empty()) others += kSeparator;
    others += Detail(RelativeSeat(bit)).username;
  }
  return others.empty() ? others : "玩家" + others;
}

void ShowWealthSize() {
  MainFormT& form = MainForm();
  const Long n = MinWealth();
  form.lbwealth.SetCaption(std::to_string(n));
  const bool large = n >= kLargeWealth;
  if (g_scaleX < 1.0f) {
    form.lbwealth.SetFontSize(large ? 11 : 15);
  } else {
    form.lbwealth.SetFontSize(large ? 12 : 16);
  }
  form.Imgwealth.SetVisible(true);
  form.lbwealth.SetVisible(true);
}

void ClearOtherSeats() {
  MainFormT& form = MainForm();
  for (Integer d = 1; d <= 3; ++d) {
    g_bDeskInit = 0;
    g_dispatchMark = ToInteger(g_dispatchMark - 1);
    ClearSeat(d);
    if (PropsActive()) Prop_GameDll->ClearUser(d);
    if (isWealthMutiple != 0) {
      g_wealth(d) = 0;
      ShowWealthSize();
    } else {
      form.Imgwealth.SetVisible(false);
      form.lbwealth.SetVisible(false);
    }
  }
}

void OwnPlayerRemoved() {
  MainFormT& form = MainForm();
  g_bSessionOver = TRUE16;
  const bool changeRoom = (Msg(kChangeRoomOffset) & custom(0).seat) != 0;  // 0..255
  ShowNotice(changeRoom ? "您的金币不够，请更换房间或充值后继续游戏！"
                        : "您的金币不够，请领取低保或充值后继续游戏！");
  // A sheet still to come closes the plug-in after it.
  if (g_resultPhase == 1) {
    g_bPropExitPending = TRUE16;
  } else if (Prop_GameDllState > 0) {
    ExitGameDll(0);
  }

  g_bLoginPending = false;
  g_bCanRecon = 0;
  g_bWatchLink = false;
  form.TimerBong.SetEnabled(false);
  // Closed before LeaveTable, which then finds no link to send its leave frame on.
  form.Winsock1.Close();
  g_bReadyCount = false;
  ClearOtherSeats();
  if (form.TimerKeepAlive.Enabled()) form.TimerKeepAlive.SetEnabled(false);
  LeaveTable();
}

}  // namespace

void OnPlayersOutOfCoins(InstrRecord& info) {
  MainFormT& form = MainForm();
  g_bPlaying = 0;
  EndSeatChange();
  const Byte removed = kAllSeats - (info.seat & kAllSeats);  // the seat bits that stay, 0..15
  const std::string others = OtherNames(removed);
  // Without an own seat (0) any removal is the own player's.
  const bool ownRemoved = removed != 0 && (custom(0).seat & removed) == custom(0).seat;
  std::string own;
  if (ownRemoved) own = (others.empty() ? "" : kSeparator) + custom(0).name;

  form.Sysmsg(0).Clear();
  form.Sysmsg(0).AddItem(others + own + "金币不够，退出游戏！", 0);
  g_bReadyCount = false;
  if (form.WindowState() != 1) BringScoreForward();
  if (ownRemoved) OwnPlayerRemoved();
  g_bReadyCount = false;
  g_bPlaying = 0;
  g_bDeskInit = 0;
  EndWatchingIfWatched();
}
