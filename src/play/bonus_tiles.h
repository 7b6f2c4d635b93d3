// Bonus tiles (the flowers and the blank tile): a seat lays one out face up and draws a
// replacement.
#pragma once

#include "state/types.h"
#include "state/wire.h"

// Instruction 8 from a copy of its frame: byte 8 the seat bit, byte 12 the source (low
// nibble 8: the seat's kou row, else its concealed row), byte 13 the rank (low nibble),
// byte 15 the replacement tile. The tile is shown and booked, then the replacement goes
// into the seat's row. A step whose data does not fit the table is skipped; the
// replacement is always drawn.
void OnBuPai(WireFrame& frame);

// Relative seat seat's bonus tile of rank face up, with its voice: kind 1 onto the seat's
// kou row, kind 2 out of its concealed row onto the seat's bonus stack beside the row.
void ShowBonusPai(Integer seat, Integer kind, Integer rank);
