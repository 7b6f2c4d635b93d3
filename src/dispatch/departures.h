// What the arms of departing players share: a seat emptied, the time in a departure line,
// the seat-change display taken down, and the end of watching.
#pragma once

#include <string>

#include "state/types.h"

// Relative seat d (0..3): ready mark, avatar and labels emptied, the upper ticker list
// cleared, the player's name and record emptied. The record's key, name tag, voice and id
// stay, as they do when the table is left.
void ClearSeat(Integer d);
// The local time as hour:minute:second, each without leading zeros: "9:5:7".
std::string TickerTime();
// In watching mode a departure ends the program once its message box is closed.
void EndWatchingIfWatched();
