// The own kongs laid out when the server grants them: the tiles in the own exposed area
// with the fourth on top, the kou tiles used counted, and the concealed row closed up.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// The kong of a discard: slot is the first concealed slot of the three equal tiles (21
// for three kou copies), tiles(0..2) the kong's codes. The entries the request wrote in
// mj(meldEnd - 2) onwards are laid face up, the claimed discard lies over the meld (flat in
// its only slot when every partner was a kou copy), and the tiles before the kong's hand
// tiles move right past the gap. The counters sum, handStart and meldEnd are the caller's.
void GangPai(Integer slot, plat::Bounded<Integer, 0, 2>& tiles);

// The concealed kong: the tiles from the row lie face down and the fourth face up above
// them; the remaining row is re-laid at its new slots. Four kou copies lay nothing and
// move the row one tile left. Under the kou rule the slot is looked up again by the code.
void AnGang(Integer slot, plat::Bounded<Integer, 0, 2>& tiles);

// The added kong of the concealed tile at slot: it becomes the current tile, and the row
// behind it closes up one tile left unless the fourth tile was a kou copy (g_gangKou(0)).
void BuGang(Integer slot);
