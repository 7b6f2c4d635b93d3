// The kong search behind the kong button, the tests of the own tiles it relies on, and the
// hosted player's test for a lone wild tile.
#pragma once

#include "state/types.h"

// True when some own concealed slot holds pai.
bool IsInHand(Integer pai);

// Whether the own seat may still use pai in a kong: always when no kou entry holds it;
// otherwise when the row holds it or the last kou entry in use that holds it is free.
bool CanGangPai(Integer pai);

// Collects the kongs g_gangFlags allows, added kongs first, then the kong of the discard,
// then concealed kongs, into g_gangList with each option's tile on its Gang button. Played
// for the player (g_actState 3) the first one goes without a word; otherwise a single
// option is requested at once with the kong voice, and several (at most five, one per
// button) stand on the Gang buttons while the countdown restarts at half length.
void FindGang();

// The hosted player's test before it thinks of a kong: fills g_gangList with every
// candidate and is True when the only one is a single wild tile.
bool IsWildGangOnly();
