// The toolbar AnNiu(0..8) under the table and the window frame's close and minimise
// buttons: their pictures under the pointer and the action of each.
#pragma once

#include "state/types.h"

// Button i (0..8) shows its picture away from the pointer: its own pair's first, the
// next-hand button's start pair before the first hand at the table and its continue pair
// after it.
void ShowButtonAtRest(int i);

// Button Index's action: 0 send the chat line, 1 chat log, 2 next hand (or leave the table
// once the game there is over), 3 sound settings, 4 minimise, 5 this hand's result, 6 all
// results, 7 rules page, 8 exit dialog.
void AnNiu_Click(Integer Index);
// The pointer over button Index: its hover picture once a visit, its tip on every move.
void AnNiu_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);

// The frame buttons, element 0 only: a click runs the exit (close) or the minimise (min)
// of the toolbar; the pressed picture while down, the hover picture under the pointer.
void ImgClose_Click(Integer Index);
void ImgMin_Click(Integer Index);
void ImgClose_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void ImgMin_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void ImgClose_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void ImgMin_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void ImgClose_MouseUp(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
void ImgMin_MouseUp(Integer Index, Integer Button, Integer Shift, Single X, Single Y);

// The exit dialog hidden when it shows, else centred over the table and shown, with its
// penalty warning while a hand is played (and not watched).
void ToggleExitDialog();
