// The props plug-in's displays.
#include "props/props_display.h"

#include "props/props_component.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/props_state.h"

void ShowPropMessage(const std::string&) {
  // PENDING: the text into Talk.Text1 (AddWrappedText, 44 display bytes) and the ticker.
}

void ShowPropLabel(const std::string&, const std::vector<Long>&, const std::vector<Long>&) {
  // PENDING: LbProp shown with the text at the rectangle, in the style's font size, colour
  // and alignment, for the style's ticks at its interval.
}

void PlayBaoXiang() {
  // PENDING: once the score data is ready and Prop_GameDllState is 2: the chest pictures,
  // the prompt, g_baoSecs 5 and g_bBaoCountdown on; the result at once when no seat has
  // chests.
}

void OpenChest(Integer&) {
  // PENDING: chest >= 0 opens that chest for the own seat, -1 the chests the other seats
  // chose; then the prize animation.
}

void ShowPropSettlement() {
  // PENDING: the settlement screen from g_propScoreText and g_propPrize; the ready countdown
  // armed; g_bPropExitPending and g_resultPhase treated as ShowScore does.
}

void HidePropImages() {
  if (g_bPropHidden != 0) return;
  g_bPropHidden = TRUE16;
  // PENDING: every prop picture ImgProp(i) that is visible or enabled hidden and disabled,
  // and the prize lines emptied, once the plug-in's pictures and lines exist.
  plat::Label& label = MainForm().LbProp;
  if (label.Visible()) {
    label.SetCaption("");
    label.SetVisible(false);
  }
  if (PropsActive()) Prop_GameDll->InitShowNext(true);
  g_propScoreText.Fill("");
  g_propPrize.Fill(0);
}
