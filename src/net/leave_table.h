// Leaving a table: the leave frame to the server, and the reset that returns the client to
// an idle, minimised window with no seat and no connection.
#pragma once

#include "state/wire.h"

// The frame that tells the server the player leaves: instruction 16 from the own seat,
// every other byte 0.
WireFrame BuildLeaveFrame();
// Sends the leave frame when connected, stops every scheduler task and the scheduler and
// keep-alive timers, gives the frame time to leave while events run, forbids the automatic
// reconnect and closes the seat-change display and the speech bubbles.
void LeaveTable();
// The client back to the not-seated state: tasks and timers off, socket closed, seats,
// player records, result windows and hand records empty, bubbles and props plug-in closed,
// main window minimised.
void ResetTable();
// The reset that follows leaving: the table reset, the game data and the desk emptied, and
// the desk reset of the next ready armed again.
void EmptyTable();
