// The action bubble beside another seat: the set-aside, wind and bonus-tile words; and the
// claim word kept inside the table.
#pragma once

#include <string>

#include "platform/controls.h"
#include "state/types.h"

// Shows the GIF resource gifId (a picture table entry, as text) in the bubble of relative
// seat 1..3 and leaves its hiding to the scheduler's bubble task, two seconds on. One
// bubble shows at a time: the other seats' bubbles of both kinds and the claim word go.
// Any other seat is a run-time failure of the caller.
void ShowSpeak(Integer seat, const std::string& gifId);

// The claim word (Words) stands over bubble; when either would reach onto the rail around
// the felt, the bubble and the word move together by what passes, away from that edge, and
// nothing moves otherwise.
void KeepClaimWordInCanvas(plat::Image& bubble);
