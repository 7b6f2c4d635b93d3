/*
 * Writes g_countDown into Number in green and shows it over Time_Img; Number is raised to the
 * front last, so it sits above the picture.
 */
#include "services/turn_clock.h"

#include <string>

#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

void ShowTurnClock() {
  constexpr plat::Colour kGreen = 0xFF00;
  MainFormT& f = MainForm();
  f.Number.SetCaption(std::to_string(g_countDown));
  f.Number.SetForeColor(kGreen);
  f.Number.SetVisible(true);
  f.Time_Img.SetVisible(true);
  f.Time_Img.ZOrder(0);
  f.Number.ZOrder(0);
}
