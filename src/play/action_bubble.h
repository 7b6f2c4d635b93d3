// The action bubble beside another seat: the set-aside, wind and bonus-tile words.
#pragma once

#include <string>

#include "state/types.h"

// Shows the GIF resource gifId (a picture table entry, as text) in the bubble of relative
// seat 1..3 and leaves its hiding to the scheduler's bubble task, two seconds on. One
// bubble shows at a time: the other seats' bubbles of both kinds and the claim word go.
// Any other seat is a run-time failure of the caller.
void ShowSpeak(Integer seat, const std::string& gifId);
