// The table canvas: the four walls of tile pictures, the seats' row and river origins, and
// the hand's controls put back into their empty state.
#pragma once

#include "state/types.h"

// Hides the hand's controls and lays the 144 wall pictures out as the four walls, hidden,
// with every seat's anchors fresh; depends on the layout scale alone.
void ClearDesk();

// The wall tile sizes of the four sides into g_paiWidth and g_paiHeight.
void SetWallPaiSizes();

// The picture of wall column c (0..11, from the side's start) and row r (0..2) of side s:
// a block of six slots is two columns, the even slots first, the order the wall head
// hands tiles out in.
Integer WallSlot(Integer side, Integer column, Integer row);
