// The button reset and the countdown stop.
#include "ui/answer_steps.h"

#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

// Button k's idle picture is entry 3k of g_operationGif, so the pass button takes entry 12;
// whether a button shows is left as it was.
void ResetClaimButtons() {
  MainFormT& f = MainForm();
  for (int k = 0; k <= 4; ++k) {
    LoadGifResource(GifId(g_operationGif(3 * k)), "GIF", f.Operation(k));
    f.Operation(k).SetEnabled(false);
  }
}

void StopTurnCountdown(CountdownSeconds seconds, CountdownTicks ticks, CountdownClock clock) {
  g_bTurnCount = false;
  // Kept leaves g_countDown at whatever the clock had reached; only Full and Zero write it.
  switch (seconds) {
    case CountdownSeconds::Full:
      g_countDown = g_countDownLen;
      break;
    case CountdownSeconds::Zero:
      g_countDown = 0;
      break;
    case CountdownSeconds::Kept:
      break;
  }
  if (ticks == CountdownTicks::Restarted) g_turnTicks = 0;
  if (clock == CountdownClock::Hidden) {
    MainForm().Number.SetVisible(false);
    MainForm().Time_Img.SetVisible(false);
  }
}
