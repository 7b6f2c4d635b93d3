// The pieces that the arms of leaving players and of a table breaking up share.
#include "dispatch/departures.h"

#include "net/hall_link.h"
#include "net/player_detail.h"
#include "platform/platform.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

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

void EndWatchingIfWatched() {
  if (g_bWatch != TRUE16) return;
  plat::Plat().MessageBox("有用户退出，旁观结束！", "");
  // Mended as for the own departure: the hall is brought back before the program ends.
  RestoreHall();
  plat::Plat().EndProgram("watching ended: a player left");
}
