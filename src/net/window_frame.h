// The main window's own events and the link's two small timers: the frame painted around
// the table on large screens, resizing, the program's orderly end, the keep-alive and the
// caption cycle of the random seat change.
#pragma once

// Paints the skin's eight pieces around the window at its current size and places the
// icon, the close and minimise buttons, the drag strip and the caption on the frame.
void DrawSkin();
// Minimised: the speech bubbles hidden. Restored: the window in front, the game awake
// again after the boss key, the bubbles made ready for their next showing.
void Form_Resize();
// The orderly end: the window procedure put back, sound stopped, the props plug-in closed.
void Form_Unload(int& Cancel);
// One keep-alive instruction from the own seat into the send ring.
void TimerKeepAlive_Timer();
// The next of the four seat-change captions.
void TimerShuffle_Timer();
