// The main window's input handlers that other subsystems also call: the keys (the boss
// key, the exit dialog's Esc, Alt then C) and the avatars.
#pragma once

#include "state/types.h"

// The window's key handlers. F1 (112) is the boss key everywhere: side windows away, the
// window and the hall minimised, g_bHidden set, and (except from the window's own handler)
// the turns cut short; each handler runs its own share of those steps, skipping any that
// fails. F1 to F6 go to the props component while it is active.
//
// The window's own handler (key preview on, first for every key): F1 to F6 to the props
// component, F2 to F6 only while the chat box has no focus; the boss key.
void Form_KeyDown(Integer& KeyCode, Integer Shift);
// The table canvas (the surface: no box has the focus). Esc opens or closes the exit dialog;
// F1 is the boss key; Alt then C opens the chat log.
void Pic1_KeyDown(Integer& KeyCode, Integer Shift);
// The small table's picture box: as the canvas, but Esc tells the prop bank nothing, and
// every key but Esc gives the chat box the focus.
void Pic2_KeyDown(Integer& KeyCode, Integer Shift);
// The chat box: F1 to F6 to the props component; the boss key.
void Chat_KeyDown(Integer& KeyCode, Integer Shift);
// A ticker line: F1 only, the boss key.
void Sysmsg_KeyDown(Integer Index, Integer& KeyCode, Integer Shift);
// A click on the avatar of relative seat Index: a whisper to that player is prepared.
void Tou_Click(Integer Index);
// The pointer over the avatar of relative seat Index: that player's card is shown.
void Tou_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
// The player card window Information hidden when it shows.
void HidePlayerCard();
