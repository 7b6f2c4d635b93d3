// What a claim offer may show while only one or two concealed tiles are left, and the lock
// of the own concealed tiles while a set-aside or wind request goes out.
#pragma once

// A claim must leave the player a tile to discard, so with one or two concealed tiles it
// may only use them where set-aside (kou) tiles of the claimed tile stand in.
//
// True: the pong may be offered. With two concealed tiles one usable kou tile of g_curPai
// is needed, with one two of them; any other count gives False (above two the dispatcher
// offers the pong without asking).
bool CheckPengLimit();
// True: the chow must not be offered (the opposite sense of CheckPengLimit). With kou tiles
// and two concealed tiles: when g_curPai and the two span exactly 2; with one: when it is
// within 2 of g_curPai. Without kou tiles: only an empty row bars it.
bool CheckChiLimit();

// Every own concealed tile picture disabled / enabled against clicks.
void DisableHand();
void EnableHand();
