// The main window's input handlers that other subsystems also call: the table's keys and
// the avatars.
#pragma once

#include "state/types.h"

// The table's key handler: F1 (112) is the boss key, Esc (27) opens the exit dialog.
void Pic1_KeyDown(Integer& KeyCode, Integer Shift);
// A click on the avatar of relative seat Index: a whisper to that player is prepared.
void Tou_Click(Integer Index);
// The pointer over the avatar of relative seat Index: that player's card is shown.
void Tou_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
// The player card window Information hidden when it shows.
void HidePlayerCard();
