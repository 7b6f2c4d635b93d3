// The arms of ApplyOperation beyond the chow and pong, each entered after the common steps
// with the acting seat's relative seat; the closing steps run after them.
#pragma once

#include "platform/bounded.h"
#include "state/types.h"

// 128: the first win of a hand marks the winner, and an own win on another seat's discard
// shows the discard after the own row.
void ApplyWinArm(Integer rel);

// 16 and 32: a kong of a discard and a concealed kong.
void ApplyGangArm(Integer op, Integer rel, plat::Bounded<Integer, 0, 2>& tiles, Integer& split);
// 64: a kong added to an own pong, and the single-tile kongs.
void ApplyBuGangArm(Integer rel, plat::Bounded<Integer, 0, 2>& tiles, Integer& split);
