// The own chow and pong laid out when the server grants them: the meld in the own exposed
// area and the concealed row closed up behind it.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// The own chow: tiles(0..2) are the meld's codes, the two partners first and the claimed
// tile last; a and b the concealed slots of the partners from the hand (a < b), split how
// many partners came from the hand (0..2; the others stay in the kou row). The meld's
// entries already stand in custom(0).mj(meldEnd - 2) onwards; they are laid at the laid
// size, useInkou(0) grows by the kou partners, and the row's entries and pictures shift to
// the right past the gaps. The counters sum, handStart and meldEnd are the caller's.
void chipai(Integer a, Integer b, plat::Bounded<Integer, 0, 2>& tiles, Integer split);

// The own pong, laid as the chow is with every picture of tiles(0); tiles(0) keeps only
// its low byte afterwards. The partners from the hand are found by their code.
void PengPai(plat::Bounded<Integer, 0, 2>& tiles, Integer split);
