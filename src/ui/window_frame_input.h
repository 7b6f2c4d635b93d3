// The frame drawn around the table on screens larger than the window: the drag by the
// caption strip, and the frame buttons' normal pictures when the pointer leaves them.
#pragma once

#include "state/types.h"

// A left press on the caption strip hides the chat log, the quick phrases, the score and
// ranking windows and the sound settings, and hands the window to the window system to be
// dragged with the pointer. Other buttons do nothing.
void LbMove_MouseDown(Integer Button, Integer Shift, Single X, Single Y);
// The pointer over the caption strip: the arrow, and the frame buttons back to normal.
void LbMove_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
// The pointer over the window's own frame: the frame buttons back to normal.
void Form_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
