// Where the small dialogs stand: over the middle of the main window, with the common look
// the exit, notice and reconnect dialogs share.
#pragma once

#include "platform/form.h"

// The dialog moved so that its middle is over the main window's middle; its size stays.
void CentreOnMainForm(plat::Form& dialog);
// The small dialogs' common look: layered with alpha 200 and centred over the main
// window; a notice is also kept above other windows.
void PlaceDialog(plat::Form& dialog, bool topMost);
