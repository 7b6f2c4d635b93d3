// Operations on a seat's concealed row: a tile received into it, the picture the next tail
// tile takes, the sort that keeps the own row in order, and the lookups of the own row.
#pragma once

#include "state/types.h"

// The last slot a hand record holds: a row never grows past it.
constexpr Integer kLastHandSlot = 30;

// A tile for relative seat 0..3 into its concealed row, on the picture at g_wallTail: face
// up and sorted for the own seat (the newest tile kept last while a discard is due), a
// standing back set apart for the others; then the row is redrawn and the next tail
// picture chosen. Only the low byte of tile is a code, and only the own seat keeps it.
void MoPai(Integer seat, Integer tile);

// g_wallTail to the picture the next tail tile takes: 145 first in a hand, then the kept
// g_freeImage once, then the wall's tail walk.
void GetFreeImage();

// Sorts slots handStart .. handStart + n - 1 of custom(seat) (seat 0..4) by code, dots
// first and bonus tiles last, and repaints their pictures; the scratch record (4) has no
// pictures. With a wild tile set the own row repaints only the slots whose code moved, or
// whose picture does not show its tile.
void SortHand(Byte seat, Integer n);
// The same order for the codes alone: the pictures stay as they are.
void SortRowCodes(Byte seat, Integer n);

// The lowest own concealed slot holding tile; 0 when none does.
Integer FindPai(Integer tile);
// The same, -1 when none does.
Integer FirstInRow(Integer tile);
// True when an own concealed slot shows its tile in MJ_Image(image).
bool IsHandImage(Integer image);
// The own concealed slot whose tile MJ_Image(image) shows; -1 when none.
Integer FindHandImage(Integer image);

// The standing back of another seat's view (43, 79, 115 for the left, opposite and right
// seats): its concealed tiles show nothing else.
constexpr Integer StandingBack(Integer seat) {
  return static_cast<Integer>(36 * seat + 7);
}

// A tile drawn by another seat (1..3) into slot of its row, on the picture at g_wallTail:
// a standing back set apart from the row by 10 pixels, layered as the seat's row is.
void PlaceDrawnBack(Integer seat, Integer slot);

// The standing tile sizes of the four seats' rows into g_paiWidth and g_paiHeight.
void SetStandingPaiSizes();
