// The arm of a player leaving the table (instruction 21): the seat emptied with a line in
// the ticker, the props plug-in told, and the table back in its waiting state with the
// ready countdown running.
#include <string>

#include "dispatch/arms.h"
#include "dispatch/departures.h"
#include "net/frame_reads.h"
#include "net/hall_link.h"
#include "platform/platform.h"
#include "props/props_component.h"
#include "results/ready_countdown.h"
#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/form_layout.h"
#include "table/seat_change.h"

namespace {

constexpr int kShortCountdownOffset = 11;  // 1 = the ready countdown runs 10 s; other: 15 s
constexpr int kNameFirst = 16;             // 16..31, one character per byte
constexpr int kNameLast = 31;
constexpr Integer kShortCountdown = 10;
constexpr Integer kLongCountdown = 15;
constexpr Integer kHiddenCountdown = 1;

void ShowWealthAfterDeparture(Integer k) {
  MainFormT& form = MainForm();
  if (isWealthMutiple == 0) {
    form.Imgwealth.SetVisible(false);
    form.lbwealth.SetVisible(false);
    return;
  }
  g_wealth(k) = 0;
  const Long shown = MinWealth();
  form.lbwealth.SetCaption(std::to_string(shown));
  PlaceWealthLabel(shown, 4);
  form.Imgwealth.SetVisible(true);
  form.lbwealth.SetVisible(true);
}

void EmptySeat(Integer k) {
  g_bDeskInit = 0;
  g_dispatchMark = ToInteger(g_dispatchMark - 1);
  const std::string line = Detail(k).username + "退出了游戏 " + TickerTime();
  ClearSeat(k);
  MainForm().Sysmsg(0).AddItem(line);
  MainForm().Sysmsg(1).Clear();
  ShowWealthAfterDeparture(k);
  if (PropsActive()) Prop_GameDll->ClearUser(k);
}

// Once per hand played: the first departure after it starts the component afresh.
void ResetPropsAfterHand() {
  if (!PropsActive() || g_dispatchState == 0 || g_bHandStarted == 0) return;
  g_bHandStarted = 0;
  for (Integer k = 1; k <= 3; ++k) {
    Prop_GameDll->rec_state(kRecStateSeat, false, k);
    MainForm().Tou(k).SetVisible(true);
  }
  Prop_GameDll->Ainit(std::string("newvxp") + ".xml");
}

// The ready countdown after a departure: its length from the frame, one second while the
// window is hidden by the boss key.
Integer DepartureCountdownSeconds() {
  if (g_bHidden != 0) return kHiddenCountdown;
  return Msg(kShortCountdownOffset) == 1 ? kShortCountdown : kLongCountdown;  // 0..255
}

void BackToWaiting() {
  g_bShuffleArmed = 0;
  g_anNiuDown(kNextHandButton) = false;
  g_bPlaying = 0;
  g_bDeskInit = 0;
  if (g_bWatch == 0) StartReadyCountdown(DepartureCountdownSeconds());
}

}  // namespace

void OnPlayerLeft(InstrRecord&) {
  EndSeatChange();
  const std::string name = ByteFieldText(Msg, kNameFirst, kNameLast);
  // Mended: an empty name matched the own player whose name is still empty after a table
  // reset, and ended the program; only a non-empty name can be the own one.
  if (!name.empty() && name == custom(0).name) {
    // Mended: the program ended with the hall still minimised (the client minimises it when
    // the table fills), leaving the player with no window; the hall comes back first.
    RestoreHall();
    plat::Plat().EndProgram("the own player left");
  }

  if (!name.empty()) {
    for (Integer k = 1; k <= 3; ++k)
      if (custom(k).name == name) EmptySeat(k);
  }
  ResetPropsAfterHand();
  if (g_bShuffleArmed != 0) BackToWaiting();
  g_bShuffleArmed = TRUE16;
  if (!MainForm().TimerKeepAlive.Enabled()) MainForm().TimerKeepAlive.SetEnabled(true);
  EndWatchingIfWatched();
}
