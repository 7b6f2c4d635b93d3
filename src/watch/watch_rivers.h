// The discard rows a table snapshot lays face down, in the river layout of the watching
// mode; the snapshot uses it in both modes.
#pragma once

// Lays every seat's g_sideLayNum(rel) discards face down in its river, each on the next
// snapshot picture (g_wallHead + g_sideLayCount) Mod 146, until g_sideLayCount passes
// g_sideLayLimit or reaches 146. The last tile laid is left in g_curPaiImage and
// g_sideLaidImage, its seat in g_lastSeat and its slot in g_riverSaveX/g_riverSaveY. A
// failure restores the hall and ends the program.
void WatchLayRivers();
