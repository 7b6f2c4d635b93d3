// The snapshot's discard rows.
#include "watch/watch_rivers.h"

void WatchLayRivers() {
  // PENDING: sets the river tile sizes, then for each seat lays g_sideLayNum(rel) lying
  // backs in the next slots (g_wallHead + g_sideLayCount) Mod 146 along its river,
  // stopping once g_sideLayCount is above g_sideLayLimit, and leaves g_curPaiImage at the
  // last slot laid.
}
