// The pieces that the arms of leaving players and of a table breaking up share.
#include "dispatch/departures.h"

#include "net/exit_dialogs.h"
#include "net/player_detail.h"
#include "platform/form.h"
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

void PlaceWealthLabel(Long n, Integer largeShift) {
  plat::Label& label = MainForm().lbwealth;
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  // The sums are 16-bit, as the design origin is.
  const double left = ToInteger(g_infoX + 56) * sx;
  const double top = ToInteger(608 - g_infoY) * sy;
  const bool large = n >= kLargeWealth;
  label.SetFontSize(large ? 13 : 18);
  if (sx < 1.0) {
    // 10 and 8 are added after scaling.
    label.SetLeft(large ? left - 4 * sx + 10 : left + 8);
  } else {
    label.SetLeft(large ? left - largeShift * sx : left);
  }
  label.SetTop(large ? top + 3 * sy : top);
}

void TakeDownSeatChange() {
  MainFormT& form = MainForm();
  form.LblShuffle.SetVisible(false);
  form.ImgShuffle.SetVisible(false);
  g_bShuffle = 0;
  g_bShuffleDone = 0;
  form.WebBrowser2.SetVisible(false);
}

void ShowNotice(const std::string& text) {
  MainFormT& form = MainForm();
  frmOtherExit& notice = plat::TheForm<frmOtherExit>();
  notice.Label1.SetCaption(text);
  notice.SetTopMost(true);
  notice.Move(form.Left() + (form.Width() - notice.Width()) / 2,
              form.Top() + (form.Height() - notice.Height()) / 2, notice.Width(), notice.Height());
  notice.Show();
}

void EndWatchingIfWatched() {
  if (g_bWatch != TRUE16) return;
  plat::Plat().MessageBox("有用户退出，旁观结束！", "");
  plat::Plat().EndProgram("watching ended: a player left");
}
