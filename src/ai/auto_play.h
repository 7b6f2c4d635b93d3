// What the computer player gives the turn countdown.
#pragma once

// The play at the end of the turn countdown: a pass on an open offer, or the newest tile
// discarded on a discard turn.
void AutoPlayTimeout();
// The hosted play at the end of the turn countdown (never chosen: g_bHosted stays 0).
void AutoPlay();
