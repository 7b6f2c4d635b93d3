// The announcement of a discard: the claimable tile, the discarder's voice and, for another
// seat, the tile shown in the middle of the table.
#pragma once

#include "state/types.h"

// Seat (a seat bit) discarded pai. Sets g_curPai, and for a tile: waits 50 ms, plays the
// discarder's voice for it, sets g_lastSeat and, for another seat, takes the last picture of
// its concealed row into g_curPaiImage, face up in its view, in the middle of the table.
// The third argument is not read. A failure restores the hall and ends the program.
void ShowDiscard(Byte seat, Integer pai, Integer unused);
