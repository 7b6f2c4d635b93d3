// The hands turned face up when a hand is over.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// One reveal frame of seat (a seat bit): its words (signed, taken value(3) first) filed as
// that seat's concealed or kou tiles while the seat still has tiles to reveal. Once the
// three other seats have revealed all theirs, the table is laid open: the own row face up,
// the other rows sorted face up, and every kou row spread into two readable layers.
void ShowOtherHands(Byte seat, plat::Bounded<Integer, 0, 3>& words);
