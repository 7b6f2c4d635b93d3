// The treasure-chest draw before a hand's result.
#include "prop_results/prop_results.h"

void PlayBaoXiang() {
  // PENDING: once the score data is ready and Prop_GameDllState is 2: the chest pictures,
  // the prompt, g_baoSecs 5 and g_bBaoCountdown on; the result at once when no seat has
  // chests.
}

void OpenChest(Integer&) {
  // PENDING: chest >= 0 opens that chest for the own seat, -1 the chests the other seats
  // chose; then the prize animation.
}
