// The ready countdown started by the dispatcher's arms and the score sheet.
#include "results/ready_countdown.h"

#include "services/turn_clock.h"
#include "state/link_state.h"
#include "state/table_state.h"

void StartReadyCountdown(Integer seconds) {
  g_bReadyCount = true;
  g_readyTicks = 0;
  g_countDown = seconds;
  // Mended: after a departure the digits kept the colour the last count ended in, often
  // the red of its final seconds; every fresh count starts green.
  ShowTurnClock();
}
