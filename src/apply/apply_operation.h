// A seat's announced operation (chow, pong, kong, win; a pass) applied to the table.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// Applies operation op of the seat with seat bit seat: tiles(0..2) are the operation's
// codes (a chow's two partners first, the claimed tile last), split how many partners came
// from the seat's concealed hand (a kong: how many tiles from its kou row); the chow and
// pong arm clamps it to 0..2 in the caller's variable. Every call sets the meld tile
// sizes; another seat's operation shows its bubble, word and voice, and its meld is laid
// beside its row; the own meld goes to the own meld updates; a win marks the winner.
// A failure before the bubble is placed goes to the caller; from the operation's own arm
// on it restores the hall and ends the program.
void ApplyOperation(Integer op, Byte seat, plat::Bounded<Integer, 0, 2>& tiles, Integer& split);
