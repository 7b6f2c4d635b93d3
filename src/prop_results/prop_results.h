// The hand's result as the props plug-in shows it, above the score sheet it ends with: the
// treasure-chest draw before the result, and the settlement of a drawn hand in place of the
// score sheet.
#pragma once

#include "state/types.h"

// The treasure-chest phase: chests, prompt and the 5 s countdown; the result at once when
// no seat has chests.
void PlayBaoXiang();
// Opens chest (0..4) for the own seat, or with -1 the chests the other seats chose.
void OpenChest(Integer& chest);
// The settlement screen shown instead of the score sheet: every seat's lines from the
// component, its prize booked, the sheet saved and the ready countdown armed.
void ShowPropSettlement();
