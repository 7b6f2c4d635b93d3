// The own deal frame's set-aside (kou) steps: the other seats' report with the offer to the
// player, and the choice of which new tiles start raised.
#pragma once

#include "state/wire.h"

// Right after the four own tiles are placed: the other seats' kou tiles and wind
// declarations reported in frame bytes 20..35, and the offer of bytes 16 and 17.
void ReportAndOfferKou(WireFrame& frame);
// After the own row is laid closed up, while the hand is dealt: only the four new tiles can
// be clicked, and the first frame-byte-16 of them start raised.
void PreselectKouTiles(WireFrame& frame);
