// The computer player's time-out and hosted plays.
#include "ai/auto_play.h"

void AutoPlayTimeout() {
  // PENDING: claim buttons hidden; instruction 7 pass (value(0) = 1) when the offer is not
  // yet answered; on a discard turn g_bMayDiscard cleared and the newest own tile (never a
  // flower) discarded with instruction 2, value(3) = (tile And &HFFF) Or &H4000.
}

void AutoPlay() {
  // PENDING: claim buttons hidden; an open offer answered (win, kong, pong, chow or pass);
  // on a discard turn the chosen tile discarded.
}
