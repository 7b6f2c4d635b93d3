// The own answer to a claim offer as the player's input and the computer player both give
// it: at most one pass per offer, always before the discard, the discarded tile laid in
// the middle of the table and the row it left closed.
#pragma once

#include "state/types.h"

// The pass of the open offer: instruction 7 with OP_PASS from the own seat, sent only
// while g_bAnswered is 0, which it then sets.
void PassStep();

// The discard of tile (a concealed code) from the own seat: instruction 2 with the tile
// marked as a discard.
void SendDiscard(Integer tile);

// The own discard of tile on picture image: face up as the own seat's laid tile, centred
// on the canvas by its standing size, sized to the lying 36 x 50 (left in g_paiWidth(0)
// and g_paiHeight(0)) and behind every other picture; it becomes the current tile of the
// own seat, where the next draw files it.
void LayOwnDiscard(Integer image, Integer tile);

// The own row once the tile of slot has left it: the gap closed, the rest sorted and laid
// out again, standing, in one closed row beside the melds, one tile shorter.
void CloseOwnRow(Integer slot);

// The turn countdown started again at half its length, as an option list opened by the
// chow or kong button gives it, and its clock shown.
void RestartHalfCountdown();
