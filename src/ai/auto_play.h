// What the computer player gives the turn countdown.
#pragma once

// The play at the end of the turn countdown: a pass on an open offer, or the newest tile
// discarded on a discard turn.
void AutoPlayTimeout();
// The hosted play at the end of the turn countdown, while g_bHosted is set: the claim
// buttons withdrawn, an open offer judged (win, kong, pong, chow, else the pass) and, on a
// discard turn with nothing claimed, the tile the evaluation values least discarded.
void AutoPlay();
