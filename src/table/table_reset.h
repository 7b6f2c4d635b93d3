// The table model's reset between hands and the hand-size rule.
#pragma once

#include "state/types.h"

// First step of the table reset: the per-hand counters, the kou and kong records, the tile
// pictures (hidden and emptied) and the declared-honours labels.
void ResetRound();
// Last step of the table reset: every seat record empty, the hand's own state back. Also
// named InitGameDataCopy.
void InitGameData();
// The whole table reset before a new game: round, desk and game data, and the mark that it
// was done so the ready prompt does not do it again.
void ResetForGame();

// The hand-size rule: the relative seat holds 3n + 2 tiles, counting its kou tiles that are
// neither flowers nor used in a meld, so a discard is due.
bool IsDiscardDue(Integer seat);
