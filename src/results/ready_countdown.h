// The ready countdown that follows a hand's end or a player's departure, started by the
// dispatcher's arms and the score sheet.
#pragma once

#include "state/types.h"

// The count after a hand's end; a hosted seat needs no time to get ready.
constexpr Integer kReadySeconds = 15;
constexpr Integer kHostedReadySeconds = 3;

// The ready countdown started at seconds: the clock and its digits in front, in green as a
// fresh count is, and the countdown task running.
void StartReadyCountdown(Integer seconds);
