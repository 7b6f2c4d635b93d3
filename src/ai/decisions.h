// The computer player's choices, each made by comparing suit values: the tile to discard,
// whether to chow or pong the tile just discarded, whether to take a kong.
#pragma once

#include "state/types.h"

// The code of the own concealed tile whose going leaves the hand worth most; of equal
// values the lowest slot's. Needs a tile in the row.
Integer ChooseDiscard();

// The own slot a chosen code leaves from: the first concealed slot holding it, else the
// newest one.
Integer DiscardSlotOf(Integer code);

// Whether to claim the offered pai: kind 1 a chow, any other kind a pong. True when the
// claim raises the hand's value by more than 150. Sets g_aiClaim (and g_aiClaim2) to the
// pong's tile, or to the own slots of the best chow's two partners.
bool DecideClaim(Integer kind, Byte pai);

// Whether to take an offered kong: the hand's leftover tiles score above -100.
bool IsGangWorth();
