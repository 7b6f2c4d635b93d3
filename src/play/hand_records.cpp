// Hand record operations: a received tile, the next tail picture, the sort and the lookups
// of the own row.
#include "play/hand_records.h"

#include <utility>

#include "platform/bounded.h"
#include "play/hand_drawing.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"

namespace {

// The picture a code shows in a seat's row: the own standing view, or the seat's laid view.
Integer RowPicture(Byte seat, Integer code) {
  return PaiPictureIndex(code, seat == 0 ? 4 : seat);
}

}  // namespace

void SetStandingPaiSizes() {
  SetTileSizes(kStandingTiles);
}

void PlaceDrawnBack(Integer seat, Integer slot) {
  HandInfo& hand = custom(seat);
  plat::Image& p = MainForm().MJ_Image(g_wallTail);
  const RowSpot spot = RowSpotOf(seat, slot, true);
  p.Move(spot.left, spot.top, g_paiWidth(seat), g_paiHeight(seat));
  ShowPaiPicture(g_wallTail, StandingBack(seat));
  if (seat == 1) p.ZOrder(0);
  if (seat == 3) p.ZOrder(1);
  hand.mj(slot).image = g_wallTail;
  hand.mj(slot).typ = TYP_HAND;
}

// Mended: a tile for a row that already reaches its last slot failed on the slot beyond it
// and ended the program; it is ignored, the row and the wall left as they were.
void MoPai(Integer seat, Integer tile) {
  HandInfo& hand = custom(seat);
  const Integer slot = ToInteger(hand.handStart + hand.sum);
  if (slot > kLastHandSlot) return;
  hand.sum = ToInteger(hand.sum + 1);
  SetStandingPaiSizes();
  if (seat == 0) {
    const Integer t = static_cast<Integer>(tile & 0xFF);
    hand.mj(slot) = PaiInfo{TYP_HAND, t, g_wallTail};
    const RowSpot spot = RowSpotOf(0, slot, true);
    MainForm().MJ_Image(g_wallTail).Move(spot.left, spot.top, g_paiWidth(0), g_paiHeight(0));
    ShowPaiPicture(g_wallTail, RowPicture(0, t));
    MainForm().MJ_Image(g_wallTail).ZOrder(0);
    Integer n = hand.sum;
    if (IsDiscardDue(0)) --n;
    SortHand(0, n);
  } else if (seat >= 1 && seat <= 3) {
    PlaceDrawnBack(seat, slot);
  }
  DrawHand(seat);
  GetFreeImage();
}

void GetFreeImage() {
  if (g_bFirstImage == TRUE16) {
    g_wallTail = 145;
    g_bFirstImage = FALSE16;
  } else if (g_freeImage != 0) {
    g_wallTail = g_freeImage;
    g_freeImage = 0;
  } else {
    NextWallTail();
  }
}

void SortRowCodes(Byte seat, Integer n) {
  HandInfo& hand = custom(seat);
  const Integer first = hand.handStart;
  const Integer last = static_cast<Integer>(first + n - 1);
  for (Integer i = first; i < last; ++i) {
    for (Integer j = static_cast<Integer>(i + 1); j <= last; ++j) {
      if (PaiOrderLess(hand.mj(j).pai, hand.mj(i).pai)) std::swap(hand.mj(i).pai, hand.mj(j).pai);
    }
  }
}

void SortHand(Byte seat, Integer n) {
  HandInfo& hand = custom(seat);
  const Integer first = hand.handStart;
  const Integer last = static_cast<Integer>(first + n - 1);
  plat::Bounded<Integer, 0, kLastHandSlot> old;
  if (seat == 0) {
    for (Integer i = first; i <= last; ++i)
      old(i) = hand.mj(i).pai;
  }
  SortRowCodes(seat, n);
  if (seat == 4) return;
  const bool onlyMoved = seat == 0 && g_wildPai > 0;
  for (Integer i = first; i <= last; ++i) {
    const Integer code = hand.mj(i).pai;
    const Integer picture = RowPicture(seat, code);
    // Mended: a slot whose code stayed kept its picture even when that showed no face (the
    // backs a snapshot stands the own row in), so the row stayed partly face down.
    if (onlyMoved && code == old(i) && ShowsPaiPicture(hand.mj(i).image, picture)) continue;
    ShowPaiPicture(hand.mj(i).image, picture);
  }
}

Integer FindPai(Integer tile) {
  const Integer slot = FirstInRow(tile);
  return slot < 0 ? 0 : slot;
}

Integer FirstInRow(Integer tile) {
  const HandInfo& hand = custom(0);
  for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i) {
    if (hand.mj(i).pai == tile) return i;
  }
  return -1;
}

bool IsHandImage(Integer image) {
  return FindHandImage(image) != -1;
}

Integer FindHandImage(Integer image) {
  const HandInfo& hand = custom(0);
  for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i) {
    if (hand.mj(i).image == image) return i;
  }
  return -1;
}
