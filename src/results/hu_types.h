// The middle of the score sheet: the dealer, pattern and point rows of the hand, and the
// claimed winning tile laid beside the winner's revealed hand.
#pragma once

#include "state/types.h"

// Appends the same number of lines to each of Score.State(0..3), one per row kind and as
// many fillers as the winner's own lines take, from g_resultTab and g_huSeat; then, when
// another seat won on a claimed discard, lays that tile at the end of its revealed hand.
void ShowHuTypes();
