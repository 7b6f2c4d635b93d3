// What the hand record file gives the other subsystems.
#pragma once

#include "state/types.h"

// Writes the score sheet as it stands into the hand record file under hand number n; n = 0
// writes nothing.
void SaveJuInfo(Integer n);
