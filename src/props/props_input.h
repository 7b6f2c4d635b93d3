// The main window's controls that belong to the props plug-in: the prop bank button and the
// video hot spot beside the own seat.
#pragma once

#include "state/types.h"

// The prop store opens (the component's setbankstate 0) while the component is active.
void Bank_Click();
// The pointer inside the hot spot shows the component's video once, until the pointer over
// the canvas ends the latch.
void Proponeself_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
