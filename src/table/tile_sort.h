// Two helpers of the table snapshot: the order of a list of tile codes and the face-up
// wall tile (the indicator) laid on the wall's tail.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// A snapshot frame's list of tile codes: at most its 24 tile words.
using TileList = plat::Bounded<Integer, 0, 23>;

// Sorts tiles(0 .. n - 1) in place into the hand's order: suit nibble descending (dots,
// characters, bamboo, honours, bonus tiles), then rank ascending. n of 1 or less changes
// nothing. On a run-time failure (n beyond the list): restores the hall and ends.
void SortTiles(TileList& tiles, Byte n);

// Shows the indicator g_wildArg face up in MJ_Image(slot), laid on the wall's tail picture
// MJ_Image(g_wallTail) in the view of the tail's side. On a run-time failure: restores the
// hall and ends.
void ShowWallTile(Integer slot);
