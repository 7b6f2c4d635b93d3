// What the arms of departing players share: a seat emptied, the time in a departure line,
// the wealth label placed for its number, the seat-change display taken down, and the end
// of watching.
#pragma once

#include <string>

#include "state/types.h"

// Relative seat d (0..3): ready mark, avatar and labels emptied, the upper ticker list
// cleared, the player's name and record emptied. The record's key, name tag, voice and id
// stay, as they do when the table is left.
void ClearSeat(Integer d);
// The local time as hour:minute:second, each without leading zeros: "9:5:7".
std::string TickerTime();
// From this wealth multiple on, lbwealth takes a smaller font.
constexpr Long kLargeWealth = 100;
// lbwealth's font and place for the number n it shows: smaller and moved left for 100 or
// more, by 4 design pixels on the small layout and by largeShift on the full one (the player
// detail moves it by 2, a departure by 4).
void PlaceWealthLabel(Long n, Integer largeShift);
// The seat-change picture, caption and web panel hidden; its timer is left alone.
void TakeDownSeatChange();
// frmOtherExit with the text, kept above other windows, centred over the main window and
// shown; its load has already ended the stay at the table.
void ShowNotice(const std::string& text);
// In watching mode a departure ends the program once its message box is closed.
void EndWatchingIfWatched();
