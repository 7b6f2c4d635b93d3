// Drawing a seat's concealed row along its side of the table.
#pragma once

#include "state/types.h"

// Where the picture of slot in relative seat 1..3's row, or in the own row (0), stands with
// the standing tile sizes in g_paiWidth: the row's place for the slot, or, apart, the
// place of a newest tile set apart from it (half a tile for the own row, 10 design pixels
// for the others).
struct RowSpot {
  double left, top;
};
RowSpot RowSpotOf(Integer seat, Integer slot, bool apart);

// Places the pictures of relative seat 0..3's concealed row from its record (any other seat
// moves nothing; the standing tile sizes are set either way). The row of seat g_turnMode
// has its newest tile set apart.
void DrawHand(Integer seat);

// The same with the sizes already standing and the newest tile apart only when asked.
void LayHandRow(Integer seat, bool apart);
