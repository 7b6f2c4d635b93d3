// The snapshot's discard rows: each seat's discards laid face down from the wall head on,
// by the river rule of a discard.
#include "watch/watch_rivers.h"

#include <string>

#include "platform/failure.h"
#include "play/river.h"
#include "services/hall_window.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// The lying back of a seat's view.
Integer LyingBack(Integer rel) {
  return static_cast<Integer>(36 * rel + 8);
}

// False once the snapshot may take no further picture: past its limit, or (mended) past
// the pictures it may lay, where a larger limit laid backs over the hands, melds and wall
// it had already built.
bool MayTakePicture() {
  return g_sideLayCount <= g_sideLayLimit && g_sideLayCount < SnapshotSlots();
}

void LayRivers() {
  SetTileSizes(kRiverTiles);
  for (Integer rel = 0; rel <= 3; ++rel) {
    for (Integer k = 0; k < g_sideLayNum(rel); ++k) {
      if (!MayTakePicture()) return;
      g_curPaiImage = SnapshotSlot(g_sideLayCount);
      g_sideLayCount = ToInteger(g_sideLayCount + 1);
      plat::Image& p = MainForm().MJ_Image(g_curPaiImage);
      p.SetVisible(true);
      p.ZOrder(0);
      ShowPaiPicture(g_curPaiImage, LyingBack(rel));
      LayRiverTile(rel, g_curPaiImage);
      // The last tile laid is the one a claim takes back: its seat is the river to reset.
      g_lastSeat = static_cast<Byte>(rel);
      g_sideLaidImage = g_curPaiImage;
    }
  }
}

}  // namespace

void WatchLayRivers() {
  try {
    LayRivers();
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("WatchLayRivers: ") + failure.what());
  }
}
