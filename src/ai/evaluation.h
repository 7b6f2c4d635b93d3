// The computer player's judgement of a hand, one suit at a time: the own concealed row
// counted by suit and rank, and a suit's value from the sets it holds and from how well
// its leftover tiles stand.
#pragma once

#include "state/types.h"

// Suit index of a tile code: honours (and the bonus tiles, which share their ranks) 0,
// bamboo 1, characters 2, dots 3.
Byte SuitIndexOf(Integer pai);

// g_aiCount from the own concealed row (g_aiSets cleared); each slot's code is cut to its
// low byte on the way.
void CountHandPai();

// The value of pai's suit in g_aiCount, higher being better: 1000 for each set taken out
// (mode 4: nothing), then a score for every leftover tile by its rank, its neighbours and
// how many of it were seen. Mode 1 values the suit without one copy of pai, which is put
// back at the end; every other mode only names the suit with pai. The sets found stay
// taken out of g_aiCount and are added to g_aiSets.
Integer EvaluateSuit(Integer mode, Byte pai);
