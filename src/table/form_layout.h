// The two start-up layout passes of the main window.
#pragma once

// First pass, before the command line is read: the seat and toolbar members, the wild-tile
// frame, the caption strip, the kou and wind buttons and the bank button.
void InitFormLayout();
// The seat labels and the table-caption strip; called by InitFormLayout.
void LayoutLocation();
// Second pass, once the window is shown: the countdown, the claim buttons, the tile and dice
// pictures, the ticker and chat box, the web panel and the multiplier group.
void InitFormLayout2();
