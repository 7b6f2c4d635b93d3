// The spectator view's deal, draw, discard and claims.
#include "watch/watch_play.h"

void WatchMoPai(Byte, Byte, plat::Bounded<Integer, 0, 3>&) {
  // PENDING: the seat's new tiles into custom(rel).mj on pictures from the wall head (the
  // tail after a kong), face up for the watched seat while Detail(0).tilesShown is not 0,
  // standing backs otherwise.
}

void WatchDiscard(Byte, Integer, Integer) {
  // PENDING: g_curPai, the discarder's voice for the tile, g_lastSeat, the tile into the
  // seat's river with its river slot kept; then MJ_Image(g_wildWallImage) to the front.
}

void WatchOperation(Integer, Byte, plat::Bounded<Integer, 0, 2>&) {
  // PENDING: the operation's bubble, word picture and voice; a claimed discard taken back
  // from its river; the watched seat's melds rebuilt; a winner marked.
}
