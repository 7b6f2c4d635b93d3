// The random seat-change display shown and taken down.
#include "table/seat_change.h"

#include "services/helpers.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

void ShowSeatChange() {
  MainFormT& f = MainForm();
  f.ImgShuffle.SetVisible(true);
  f.ImgShuffle.ZOrder(0);
  f.LblShuffle.SetVisible(true);
  f.LblShuffle.ZOrder(0);
  f.LblShuffle.SetCaption(g_shuffleCaption(0));
  g_shuffleIndex = 0;
  f.TimerShuffle.SetInterval(kShuffleIntervalMs);
  f.TimerShuffle.SetEnabled(true);
  // Mended: the panel went to whatever address the server sent; it now goes only to web
  // addresses (http, https).
  if (IsWebAddress(g_adPanelUrl)) {
    f.WebBrowser2.Navigate(g_adPanelUrl);
    f.WebBrowser2.ZOrder(0);
    f.WebBrowser2.SetVisible(true);
  } else {
    // Mended: another address left an empty white panel under the picture; it fails as a
    // page that cannot be loaded does: the panel is hidden, and the first panel's error
    // flag is not touched.
    f.WebBrowser2.SetVisible(false);
  }
  g_bShuffleDone = TRUE16;
}

void StartSeatChangeDisplay() {
  for (int s = 0; s <= 3; ++s)
    custom(s).seat = 0;
  ShowSeatChange();
  g_bShuffle = 0;
}

void HideSeatChange() {
  MainFormT& f = MainForm();
  f.LblShuffle.SetVisible(false);
  f.ImgShuffle.SetVisible(false);
  // The caption's timer runs on: the player details stop it, and until then it tells them
  // that a seat change was shown and must be ended.
  f.WebBrowser2.SetVisible(false);
}

void EndSeatChange() {
  HideSeatChange();
  g_bShuffle = 0;
  g_bShuffleDone = 0;
}
