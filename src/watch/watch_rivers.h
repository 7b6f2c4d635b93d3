// The discard rows a table snapshot lays face down, in the river layout of the watching
// mode; the snapshot uses it in both modes.
#pragma once

// Lays every seat's g_sideLayNum(rel) discards face down in its river, each in the next
// snapshot slot, until g_sideLayCount passes g_sideLayLimit.
void WatchLayRivers();
