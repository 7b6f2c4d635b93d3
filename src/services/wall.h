// The wall walk: the order in which the 144 wall slots of MJ_Image are used from the
// wall head (normal draws) and backwards from the wall tail (replacements and other
// tiles that need a fresh picture), and the wall break at the start of a hand.
#pragma once

#include "platform/bounded.h"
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

// The picture of the count-th tile a table snapshot lays from g_wallHead: along the head walk
// for a player, whose draws walk on from there, in plain order round the 146 pictures for a
// watcher, whose draws take the head in plain order (and for a head off the wall).
Integer SnapshotSlot(Integer count);
// How many pictures a snapshot may lay in that order before it would come round to its first.
Integer SnapshotSlots();

// The wall slots still in a player's wall after a snapshot, by slot.
using WallSlots = plat::Bounded<bool, 0, 143>;
// The walks of a player's table rebuilt from a snapshot that laid `laid` tiles along the head
// walk from g_wallHead and leaves `left` tiles in the wall: as the same hand played from its
// start would have left them. The head walks on after the laid slots; the slots its walk
// passed over before the head in the head's own group of six stay out of the wall; the tail
// has taken what else is not left, from the group before the head's on as the tail walks,
// and keeps the two spare pictures for its next draws. Marks the slots left in `wall`.
void RestoreWallWalks(Integer laid, Integer left, WallSlots& wall);
