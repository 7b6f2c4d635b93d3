// The ready countdown that follows a hand's end or a player's departure.
#pragma once

#include "state/types.h"

// The ready countdown started at seconds: the clock and its digits in front, in green as a
// fresh count is, and the countdown task running.
void StartReadyCountdown(Integer seconds);
