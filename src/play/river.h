// The discard rows (rivers) in front of the seats: where a seat's next river tile lies, how
// the tiles of a row overlap, and the right seat's list of its river pictures. The filed
// discard of the player's table, the watched discard and the snapshot's rivers all lay
// their tiles by this one rule.
#pragma once

#include "state/types.h"

// Lays picture image (0..145) at relative seat rel's next river slot (custom(rel).riverX,
// riverY) at the river size, which stays in g_paiWidth(rel) and g_paiHeight(rel); layers
// it as the seat's river is layered (the right seat's tile listed in g_rightRiverImage
// and its rows restacked), keeps the slot in g_riverSaveX/g_riverSaveY and moves the
// seat's slot on, starting a new row after every eight tiles.
void LayRiverTile(Integer rel, Integer image);
