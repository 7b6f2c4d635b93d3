// The claim buttons and the option rows a chow or a kong opens, and the right-button pass
// on the empty canvas.
#pragma once

#include "state/types.h"

// A claim button pressed (0 chow, 1 pong, 2 kong, 3 win, 4 pass): acts once per offer, only
// on an offered button at the table, and leaves every button idle with the offer answered.
void Operation_Click(Integer Index);
// A chow option button (two per option, Index \ 2 the option): the pair is requested.
void Chi_Click(Integer Index);
// A kong option button: the added kong, the concealed kong or the kong of the discard
// the option stands for is requested.
void Gang_Click(Integer Index);
// The right button released on the canvas, or on the picture box over it, passes while the
// pass button shows.
void Pic1_MouseUp(Integer Button, Integer Shift, Single X, Single Y);
void Pic2_MouseUp(Integer Button, Integer Shift, Single X, Single Y);
