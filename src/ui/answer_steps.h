// The steps every answer to a claim offer shares besides the pass (play's PassStep): the
// claim buttons put back to idle and the turn countdown stopped.
#pragma once

// Every claim button Operation(k) back to its idle picture g_operationGif(3k) and
// disabled; a button still visible stays visible.
void ResetClaimButtons();

// What a countdown stop leaves: the seconds the clock starts from next time, whether the
// scheduler's tick count starts again, and whether the clock and its digits go.
enum class CountdownSeconds { Kept, Full, Zero };  // Full: g_countDownLen
enum class CountdownTicks { Kept, Restarted };
enum class CountdownClock { Shown, Hidden };

// The turn countdown halted (g_bTurnCount False) with what each answer leaves behind.
void StopTurnCountdown(CountdownSeconds seconds, CountdownTicks ticks, CountdownClock clock);
