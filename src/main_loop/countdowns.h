// The scheduler's slower tasks: the blink of the last discard with the chat button's
// flash, the turn and ready countdowns, the link watchdog and the hiding of the claim
// bubble. Each runs when the scheduler finds it due and sets its own tick counter back.
#pragma once

// Every 8 ticks while g_bBlink.
void BlinkTask();
// Every 20 ticks while g_bTurnCount and g_bAtTable: one second of the turn, and the
// time-out play at its end.
void TurnCountdownTask();
// Whether a visit of the blink, the link watchdog or the bubble hide would change anything:
// with no tile to blink, no chat to flash, the link up and every bubble hidden they only
// move their counters, and an idle table sleeps through them. A change of the link's state
// comes through a handler, which wakes the scheduler to look again.
bool BlinkHasWork();
bool LinkWatchdogHasWork();
bool BubblesShown();
// Every 20 ticks while g_bReadyCount: one second of the ready (or set-aside) countdown, and
// the automatic ready or the declined set-aside offer at its end.
void ReadyCountdownTask();
// Every 40 ticks while g_bWatchLink: a lost link ends the program without the hall, or
// starts the automatic reconnect when it is allowed.
void LinkWatchdogTask();
// Every 40 ticks while g_bSpeakShow: every bubble and the word hidden.
void BubbleHideTask();
