// The prop bank button and the video hot spot.
#include "props/props_input.h"

#include <cmath>

#include "props/props_component.h"
#include "state/main_form.h"
#include "state/props_state.h"

void Bank_Click() {
  if (PropsActive()) Prop_GameDll->setbankstate(0);
}

void Proponeself_MouseMove(Integer, Integer, Single X, Single Y) {
  // Not taken for twips: the spot's container counts in pixels, so the pointer comes in
  // pixels already, the unit of the spot's size it is compared with.
  const double x = std::round(X);
  const double y = std::round(Y);
  const plat::Image& spot = MainForm().Proponeself;
  if (!(x > 0 && y > 0 && spot.Width() > x && spot.Height() > y)) return;
  if (!PropsActive() || g_bVideoHover != 0) return;
  g_bVideoHover = TRUE16;
  if (Prop_GameDll->ShowVxVideo(0, true, 0)) g_videoShown = 1;
}
