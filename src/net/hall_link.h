// The link to the hall's window: short notices posted to it, and restoring or minimising
// it. The hall's window is never cached; every call looks it up again by its caption.
#pragma once

#include "state/types.h"

// Posts message (wParam and lParam 0) to the hall's window when it exists.
void PostToHall(Long message);
// Restores the hall's window and waits for it; ends the program when the window is gone.
// Does nothing while the hall's caption is blank.
void RestoreHall();
// The same with minimising.
void MinimizeHall();
