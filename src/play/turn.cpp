// The turn advance: the last discard filed into its river, the new tiles into a row, and
// the rows redrawn.
#include "play/turn.h"

#include <algorithm>
#include <string>

#include "platform/failure.h"
#include "play/deal_kou.h"
#include "play/hand_drawing.h"
#include "play/hand_records.h"
#include "play/river.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/table_reset.h"

namespace {

// The deal takes the wall's slots in plain order, not in the order of the head's walk.
Integer NextDealSlot(Integer head) {
  if (head == 143) return 0;
  return static_cast<Integer>(Mod(head + 1, 146));
}

// The discard in the middle into its discarder's river.
void FileDiscard(Byte seat, Byte n) {
  if (n == 1) WaitSeconds(0.4f);
  const Byte d = g_lastSeat;
  if (d > 3) return;
  // The own discard stays in the middle until the seat after it draws.
  if (d == 0 && seat != custom(3).seat) return;
  LayRiverTile(d, g_curPaiImage);
  g_blinkCount = 3;
}

// The own draw: face up from the head, or from the tail after a kong, half a tile apart at
// once; the row sorted with the drawn tile left out while a discard is due.
void OwnDraw(Integer j, Integer fit, const plat::Bounded<Integer, 0, 3>& tiles) {
  HandInfo& hand = custom(0);
  MainFormT& f = MainForm();
  const Integer m = g_meldNum(0);
  const double w = g_paiWidth(0);
  const double h = g_paiHeight(0);
  // With a wild tile in play the row is straightened: a raised tile comes down.
  if (g_wildPai > 0) {
    for (Integer slot = hand.handStart; slot < j; ++slot)
      f.MJ_Image(hand.mj(slot).image).Move(hand.handX + (slot - m) * w, hand.handY);
  }
  if (fit == 1) {
    const Integer t = static_cast<Integer>(tiles(3) & 0xFF);
    hand.mj(j).typ = TYP_HAND;
    hand.mj(j).pai = t;
    const bool fromHead = g_bFrontDraw != 0;
    const Integer image = fromHead ? g_wallHead : g_wallTail;
    hand.mj(j).image = image;
    ShowPaiPicture(image, PaiPictureIndex(t, 4));
    f.MJ_Image(image).ZOrder(0);
    f.MJ_Image(image).Move(hand.handX + (j - m) * w + (fromHead ? 0 : w / 2), hand.handY, w, h);
    if (fromHead)
      NextWallHead();
    else
      GetFreeImage();
  }
  Integer k = hand.sum;
  if (IsDiscardDue(0)) --k;
  SortHand(0, k);
}

// The own deal frame: four tiles face up in the frame's order, taken from the wall in slot
// order; the row is sorted at the first draw, not here.
void OwnDeal(Integer j, Integer fit, plat::Bounded<Integer, 0, 3>& tiles, WireFrame& frame) {
  HandInfo& hand = custom(0);
  MainFormT& f = MainForm();
  const double w = g_paiWidth(0);
  const double h = g_paiHeight(0);
  HideActionButtons();
  for (Integer k = 0; k < fit; ++k) {
    const Integer t = static_cast<Integer>(tiles(k) & 0xFF);
    hand.mj(j) = PaiInfo{TYP_HAND, t, g_wallHead};
    ShowPaiPicture(g_wallHead, PaiPictureIndex(t, 4));
    f.MJ_Image(g_wallHead).ZOrder(0);
    f.MJ_Image(g_wallHead).Move(hand.handX + j * w, hand.handY, w, h);
    g_wallHead = NextDealSlot(g_wallHead);
    ++j;
  }
  ReportAndOfferKou(frame);
  const Integer m = g_meldNum(0);
  for (Integer slot = hand.handStart; slot < hand.handStart + hand.sum; ++slot)
    f.MJ_Image(hand.mj(slot).image).Move(hand.handX + (slot - m) * w, hand.handY);
  if (g_handPhase == 0) PreselectKouTiles(frame);
}

// Another seat's tiles: standing backs, no codes kept.
void OtherTiles(Integer r, Byte n, Integer j, Integer fit) {
  HandInfo& hand = custom(r);
  MainFormT& f = MainForm();
  if (n == 1 && g_bFrontDraw == 0) {
    // Mended: a tail tile dropped from a full row still moved the tail on, and every later
    // tail draw took the wrong picture; the tail moves only for a placed tile.
    if (fit == 1) {
      PlaceDrawnBack(r, j);
      GetFreeImage();
    }
  } else {
    for (Integer k = 0; k < fit; ++k) {
      hand.mj(j).image = g_wallHead;
      hand.mj(j).typ = TYP_HAND;
      plat::Image& p = f.MJ_Image(g_wallHead);
      const RowSpot spot = RowSpotOf(r, j, false);
      p.Move(spot.left, spot.top, g_paiWidth(r), g_paiHeight(r));
      ShowPaiPicture(g_wallHead, StandingBack(r));
      if (r == 1) p.ZOrder(0);
      if (r == 3) p.ZOrder(1);
      if (n == 1)
        NextWallHead();
      else
        g_wallHead = NextDealSlot(g_wallHead);
      ++j;
    }
    LayHandRow(r, false);
  }
  // The left row now lies over the own single laid-out tiles stacked beside it.
  if (r == 1) {
    const HandInfo& own = custom(0);
    for (Integer k = 4; k <= 3 + own.stackNum2; ++k)
      f.MJ_Image(g_seatTab8(0, k)).ZOrder(0);
  }
}

// The seat holds 3n + 2 tiles, so a discard from it is due.
bool HoldsDiscardTurn(Integer r) {
  if (g_kouTotalNum(r) == 0) return Mod(custom(r).sum - 2, 3) == 0;
  return IsDiscardDue(r);
}

void Advance(Byte seat, Byte n, plat::Bounded<Integer, 0, 3>& tiles, WireFrame& frame) {
  // Mended: after a reconnect the last tile the snapshot laid, already in its river, was
  // filed a second time (g_curPai still held a discard from before the link dropped).
  if (g_bAfterKong == 0 && g_curPaiImage > -1 && g_curPai > 0 && g_curPaiImage != g_sideLaidImage)
    FileDiscard(seat, n);

  g_bAfterKong = 0;
  const Integer r = static_cast<Integer>(Mod(BitIndex(custom(0).seat) + 4 - BitIndex(seat), 4));
  g_turnMode = r;
  SetStandingPaiSizes();
  HandInfo& hand = custom(r);
  const Integer j = ToInteger(hand.handStart + hand.sum);
  // Mended: tiles beyond the row's last slot failed and ended the program; they are
  // ignored, with the count and the wall left as they were.
  const Integer fit = static_cast<Integer>(std::clamp<int>(kLastHandSlot + 1 - j, 0, n));
  hand.sum = ToInteger(hand.sum + fit);

  if (r == 0 && n == 1)
    OwnDraw(j, fit, tiles);
  else if (r == 0)
    OwnDeal(j, fit, tiles, frame);
  else
    OtherTiles(r, n, j, fit);

  if (r != 0 && g_handPhase == 1 && HoldsDiscardTurn(r)) DrawHand(r);
  if (g_handPhase == 1 && IsDiscardDue(0)) {
    DrawHand(0);
  } else {
    g_turnMode = -1;
    DrawHand(0);
    g_turnMode = r;
  }
  g_bFrontDraw = TRUE16;
}

}  // namespace

void NextTurn(Byte seat, Byte n, plat::Bounded<Integer, 0, 3>& tiles, WireFrame& frame) {
  try {
    Advance(seat, n, tiles, frame);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("NextTurn: ") + failure.what());
  }
}
