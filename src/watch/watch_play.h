// The watching mode's deal, draw, discard and claims: the watched player's table drawn
// instead of the own one.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// Seat (a seat bit) receives count tiles (4 for a deal frame, 1 for a draw, whose code is
// tiles(3)) as standing backs from the wall head, or for a draw after a kong from the tail;
// only the watched seat keeps the codes. A failure restores the hall and ends the program.
void WatchMoPai(Byte seat, Byte count, plat::Bounded<Integer, 0, 3>& tiles);
// Seat (a seat bit) discarded pai: its voice, then (once the snapshot has built the table)
// a second in the middle, then the seat's river, taking the picture of the seat's last
// concealed slot; the third argument is not read.
void WatchDiscard(Byte seat, Integer pai, Integer unused);
// Seat (a seat bit) made operation op with tiles(0..2), as instruction 7 announces it:
// once the snapshot has built the table another seat's claim shows its bubble, word and
// voice for 2 s; a claimed discard leaves its river; the meld is laid out (other seats'
// concealed kongs as backs, single-tile kongs stacked above the row); a win marks the
// winner on the score window. A failure restores the hall and ends the program.
void WatchOperation(Integer op, Byte seat, plat::Bounded<Integer, 0, 2>& tiles);

// Where the watched draw stands slot s of seat rel's (0..3) concealed row: standing tiles
// side by side, the side rows half a tile apart and leaning.
struct WatchSpot {
  double left, top;
};
WatchSpot WatchRowSpot(Integer rel, Integer slot);
