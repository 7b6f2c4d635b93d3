// The kou reveal: each entry of a seat's kou row shows its face and the layers that
// ShowKouPai stacked on each other move apart.
#include "play/kou_reveal.h"

#include <algorithm>

#include "play/kou_row.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

void SetLaidSizes() {
  SetTileSizes(kLaidTiles);
}

// Entry b of the seat's row moved off the layer it shares with entry b - 1.
void SpreadEntry(Integer seat, Integer b) {
  MainFormT& f = MainForm();
  plat::Image& p = f.MJ_Image(g_kouImage(seat, b));
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const bool upper = Mod(b, 2) != 0;
  switch (seat) {
    case 0:
      p.Move(p.Left(), custom(0).handY + (upper ? -10 : 29) * sy);
      p.ZOrder(upper ? 1 : 0);
      break;
    case 1:
      if (upper) {
        const plat::Image& q = f.MJ_Image(g_kouImage(seat, b - 1));
        p.Move(q.Left() + 38 * sx, q.Top());
      } else {
        p.Move(p.Left() - 20 * sx, p.Top());
      }
      p.ZOrder(0);
      break;
    case 2:
      if (upper) {
        p.Move(p.Left(), f.MJ_Image(g_kouImage(seat, b - 1)).Top() + 25 * sy);
        p.ZOrder(0);
      }
      break;
    default:
      if (upper) {
        const plat::Image& q = f.MJ_Image(g_kouImage(seat, b - 1));
        p.Move(q.Left() - 38 * sx, q.Top());
      } else {
        p.Move(p.Left() - 20 * sx, p.Top());
      }
      break;
  }
}

}  // namespace

void RevealKouPai(Integer seat, const KouRevealList& tiles, Integer count) {
  if (count == 0) return;
  // Mended: entries past the laid row (a fourth kou action is never laid) or past its
  // last entry moved and painted wall picture 0; only laid entries are revealed.
  const Integer n = std::min({count, g_kouRowNum(seat), kKouRowEntries});
  SetLaidSizes();
  MainFormT& f = MainForm();
  for (Integer b = 0; b < n; ++b) {
    const Integer code = tiles(b);
    // An entry the server revealed no code for would show a bonus tile of rank 0.
    if (code == 0) continue;
    SpreadEntry(seat, b);
    const Integer image = g_kouImage(seat, b);
    plat::Image& p = f.MJ_Image(image);
    p.Move(p.Left(), p.Top(), g_paiWidth(seat), g_paiHeight(seat));
    ShowPaiPicture(image, PaiPictureIndex(code, seat));
  }
  if (seat != 1) return;
  // The first entry ends lowest, and the bonus tiles stacked beside the hand behind it.
  for (Integer d = static_cast<Integer>(n - 1); d >= 0; --d)
    f.MJ_Image(g_kouImage(1, d)).ZOrder(1);
  for (Integer i = g_kouLayer(1); i >= 1; --i)
    f.MJ_Image(g_kouList10(i - 1)).ZOrder(1);
}
