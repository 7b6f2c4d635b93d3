// The two start-up layout passes of the main window, and the wealth label's place, which
// follows the number it shows.
#pragma once

#include "state/types.h"

// First pass, before the command line is read: the seat and toolbar members, the wild-tile
// frame, the caption strip, the kou and wind buttons and the bank button.
void InitFormLayout();
// The seat labels and the table-caption strip; called by InitFormLayout.
void LayoutLocation();
// Second pass, once the window is shown: the countdown, the claim buttons, the tile and dice
// pictures, the ticker and chat box, the web panel and the multiplier group.
void InitFormLayout2();

// From this wealth multiple on, lbwealth takes a smaller font.
constexpr Long kLargeWealth = 100;
// lbwealth's font and place for the number n it shows: smaller and moved left for 100 or
// more, by 4 design pixels on the small layout and by largeShift on the full one (the player
// detail moves it by 2, a departure by 4).
void PlaceWealthLabel(Long n, Integer largeShift);
