// The turn advance: tiles leave the wall for a seat.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"
#include "state/wire.h"

// Seat (a seat bit) receives n tiles: 4 for a deal frame, with the codes in tiles(0..3), or
// 1 for a draw, with the code in tiles(3); frame is the deal frame's copy (all zero for a
// draw). Files the discard waiting in the middle into its river first (unless a kong made
// it obsolete), takes the tiles from the wall's head (the tail after a kong) into the
// seat's row, face up for the own seat and standing backs for the others, runs the own deal
// frame's kou steps, and redraws the rows with the newest tile apart where a discard is due.
// A failure restores the hall and ends the program.
void NextTurn(Byte seat, Byte n, plat::Bounded<Integer, 0, 3>& tiles, WireFrame& frame);
