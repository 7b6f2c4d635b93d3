// The countdown clock by the wealth badge, shared by the turn, the option lists and the
// ready countdown.
#pragma once

// The clock where it stands: g_countDown in green over the clock picture, both in front.
// Every count starts green, whatever colour the last one ended in.
void ShowTurnClock();
