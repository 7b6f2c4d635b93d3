// The pieces that the arms of leaving players and of a table breaking up share.
#include "dispatch/departures.h"

#include "net/player_detail.h"
#include "platform/platform.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "ui/main_form.h"

void ClearSeat(Integer d) {
  MainFormT& form = MainForm();
  form.OK(d).SetVisible(false);
  form.Tou(d).SetPicture({});
  form.Nid(d).SetCaption("");
  form.Cash(d).SetCaption("");
  form.Level(d).SetCaption("");
  form.Sysmsg(0).Clear();
  custom(d).name = "";
  ClearTableFields(Detail(d));
}

std::string TickerTime() {
  const plat::ClockTime t = plat::Plat().TimeOfDay();
  return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

void TakeDownSeatChange() {
  MainFormT& form = MainForm();
  form.LblShuffle.SetVisible(false);
  form.ImgShuffle.SetVisible(false);
  g_bShuffle = 0;
  g_bShuffleDone = 0;
  form.WebBrowser2.SetVisible(false);
}

void EndWatchingIfWatched() {
  if (g_bWatch != TRUE16) return;
  plat::Plat().MessageBox("有用户退出，旁观结束！", "");
  plat::Plat().EndProgram("watching ended: a player left");
}
