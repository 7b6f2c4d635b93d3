// The kou rows turned face up when a hand is over.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// The codes handed to the reveal: a seat's kou tiles, then the bonus tiles it laid out.
using KouRevealList = plat::Bounded<Integer, 0, 30>;

// Turns the first count entries of relative seat seat's kou row face up as the tiles of
// tiles (entry order) and spreads its two layers apart so that both can be read: the own
// upper layer above the lower, the opposite seat's below, the side seats' beside it. An
// entry whose code is 0 keeps its back and its place; count 0 changes nothing.
void RevealKouPai(Integer seat, const KouRevealList& tiles, Integer count);
