// The wall walk: the order in which the 144 wall slots of MJ_Image are used from the
// wall head (normal draws) and backwards from the wall tail (replacements and other
// tiles that need a fresh picture), and the wall break at the start of a hand.
#pragma once

#include "state/types.h"

// g_wallHead one step in head order: within each block of six slots 6k, +2, +4, +1, +3,
// +5, then the next block; 143 wraps to 0.
void NextWallHead();
// g_wallTail one step in tail order: within a block 6k+1, +3, +5, 6k, +2, +4, then the
// block before; 4 wraps to 139.
void NextWallTail();
// The head-order successor of pos without touching g_wallHead (0 for a negative pos, pos
// itself past the wall); pos itself is written only when it is 143 (set to 0).
Integer StepWallPos(Integer& pos);
// The first slot from pos (pos on, in plain order) whose head-order walk never steps back
// below it: pos itself, or the next slot when pos is a block's third or fifth (which step
// back to its second and fourth), and 0 for a pos past the wall. Tiles laid in plain order
// up to pos - 1 are then never drawn again.
Integer WalkOnFrom(Integer pos);
// The slot of the n-th tile of a side counted for the wall break (side 0..3).
Integer WallPos(Integer side, Integer n);
// The wall break of a new hand at the n-th tile of a side: the head starts there (made
// even), the tail before its first use is 144, and the recycled slot is the first tail
// slot of the block before the head, so head and tail meet from the two ends.
void StartWall(Integer side, Integer n);
// The wall start of a hand restored from its dealer (relative seat dealer) and dice
// (g_restoreDice): the head where that hand's break put it, the tail 144 slots on; the
// table snapshot lays its tiles from there.
void RestoreWallStart(Integer dealer);
