// The pointer on the own hand tiles and on the table canvas: the raised tile under the
// pointer, the set-aside choice before the first draw, the own discard, the right-button
// pass on a table tile, the tiles shown after a win, and the canvas's hover reset and
// click.
#pragma once

#include "state/types.h"

// The pointer over tile picture Index: an own concealed tile in play rises by 10 pixels
// (lowering any other raised one); the held-tile buttons get their normal pictures back.
void MJ_Image_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
// A press on tile picture Index: before the first draw it raises or lowers an own tile for
// the set-aside choice; in play it discards an own tile when a discard is due, or passes
// with the right button on a table tile while the pass button shows; after a win it shows
// a concealed kong's or an extra revealed tile's face.
void MJ_Image_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
// The pointer over the canvas (X, Y in canvas pixels): every hover picture of the window
// back to normal, a raised tile lowered once the pointer has left it and the strip below.
void Pic1_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
// A click on the canvas, or on the background picture box over it, hides the side windows.
void Pic1_Click();
void Pic2_Click();
