// The animations of a hand's start: the four walls being built and the dice rolled.
// Both pump events between their frames, so a frame, a click or the hall's order can run
// in the middle of them; a table reset meanwhile (g_bPlaying back to 0) ends them early.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// Builds the walls of the hidden, laid-out tile pictures with their sides' backs, puts the
// spare pair beyond the opposite wall, makes every tile picture clickable, tells the hall
// that a hand runs (0x467) and clears the hand's kong, meld and reveal records. A run-time
// failure inside restores the hall and ends the program. After a table reset in one of its
// waits it shows nothing more, tells the hall nothing and clears nothing.
void PlayWallAnimation();

// Rolls the two dice on the felt and shows the cast values dice(0), dice(1), then, for a
// dealer seat below 4, a second roll with dice(2), dice(3). A value outside 1..6 is shown
// as 1 and written back as 1 before its roll. After a table reset in one of its waits the
// dice are hidden and nothing more is rolled.
void PlayDiceAnimation(Integer seat, plat::Bounded<Integer, 0, 3>& dice);
