// The rivers: one slot after another, eight to a row. The own rows run left to right and
// stack upwards behind each other, the opposite rows right to left and downwards, the side
// rows down (left) or up (right) drifting 5 pixels inwards per tile, and the 40 of a new
// side row undoes the drift of eight.
#include "play/river.h"

#include <cstddef>

#include "platform/bounded.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr int kRiverRow = 8;
constexpr Integer kRightRiverKept = 24;

Integer Nearest(double x) {
  return RoundToInteger(x);
}

// Later rows of the right seat's river lie in front of earlier ones, and within a row each
// tile in front of the one laid after it.
void RestackRightRiver() {
  MainFormT& f = MainForm();
  auto toFront = [&](Integer from, Integer downTo) {
    for (Integer k = from; k >= downTo; --k)
      f.MJ_Image(g_rightRiverImage(k)).ZOrder(0);
  };
  const Integer c = g_rightRiverNum;
  if (c <= kRiverRow) {
    toFront(static_cast<Integer>(c - 1), 0);
  } else if (c <= 2 * kRiverRow) {
    toFront(static_cast<Integer>(c - 1), kRiverRow);
  } else {
    toFront(2 * kRiverRow - 1, kRiverRow);
    toFront(static_cast<Integer>(c - 1), 2 * kRiverRow);
  }
}

}  // namespace

void LayRiverTile(Integer rel, Integer image) {
  if (rel < 0 || rel > 3) plat::FailIndex(rel, 0, 3);
  HandInfo& river = custom(rel);
  const TileSize size = kRiverTiles[static_cast<std::size_t>(rel)];
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  g_paiWidth(rel) = Nearest(size.width * sx);
  g_paiHeight(rel) = Nearest(size.height * sy);
  const Integer w = g_paiWidth(rel);
  const Integer h = g_paiHeight(rel);
  plat::Image& p = MainForm().MJ_Image(image);
  p.Move(river.riverX, river.riverY, w, h);
  switch (rel) {
    case 0:
      p.ZOrder(1);
      break;
    case 1:
    case 2:
      p.ZOrder(0);
      break;
    default:
      p.ZOrder(1);
      // Mended: a 25th right-seat tile in one hand overflowed the list of 24 and ended the
      // program; it is laid like the others, and the list keeps its first 24.
      if (g_rightRiverNum < kRightRiverKept) {
        g_rightRiverImage(g_rightRiverNum) = image;
        g_rightRiverNum = ToInteger(g_rightRiverNum + 1);
      }
      RestackRightRiver();
      break;
  }
  g_riverSaveX = river.riverX;
  g_riverSaveY = river.riverY;
  switch (rel) {
    case 0:
      river.riverX = ToInteger(river.riverX + w);
      if (IntDiv(river.riverX - river.riverLeft, w) == kRiverRow) {
        river.riverX = river.riverLeft;
        river.riverY = Nearest(river.riverY - h + 18 * sy);
      }
      break;
    case 1:
      river.riverY = Nearest(river.riverY + h - 17 * sy);
      river.riverX = ToInteger(river.riverX - 5);
      if (IntDiv(river.riverY - river.riverTop, Nearest(h - 17 * sy)) == kRiverRow) {
        river.riverY = river.riverTop;
        river.riverX = Nearest(river.riverX + 40 + w - 5 * sx);
      }
      break;
    case 2:
      river.riverX = ToInteger(river.riverX - w);
      if (IntDiv(river.riverLeft - river.riverX, w) == kRiverRow) {
        river.riverX = river.riverLeft;
        river.riverY = Nearest(river.riverY + h - 14 * sy);
      }
      break;
    default:
      river.riverY = Nearest(river.riverY - h + 17 * sy);
      river.riverX = ToInteger(river.riverX - 5);
      if (IntDiv(river.riverTop - river.riverY, Nearest(h - 17 * sy)) == kRiverRow) {
        river.riverY = river.riverTop;
        river.riverX = Nearest(river.riverX + 40 - w + 5 * sx);
      }
      break;
  }
}
