// What the table layout gives the other subsystems.
#pragma once

#include "state/types.h"

// The compass for the own seat (seat 1 when none is known yet).
void ShowZhiNan();
// The hand's wind draw: four face-down tiles, one turned up to the own wind (windIndex =
// BitIndex of the own seat bit).
void ShowWindDraw(Integer windIndex);
