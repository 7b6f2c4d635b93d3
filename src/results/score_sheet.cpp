// The score sheet.
#include "results/score_sheet.h"

void ShowScore() {
  // PENDING: the sheet from g_resultTab, g_subTotal, huTotal, g_bCapped, g_rate and
  // g_rateText into Score and Hero; coins and scores added; SaveJuInfo(g_juNum);
  // g_bRoundEnd = 0; the ticker's two lines; unless watching the ready countdown from 15
  // (g_bReadyCount, g_readyTicks 0, g_anNiuDown(2) 0, g_bDeskInit 0); then ExitGameDll(0)
  // and g_resultPhase 0 when g_bPropExitPending is -1, else g_resultPhase 2.
}
