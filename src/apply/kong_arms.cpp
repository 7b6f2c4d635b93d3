// The kong arms of the announced operation: the kong of a discard and the concealed kong,
// and the added kong (with the single-tile kongs that travel as one). Each marks the
// replacement draw from the wall's tail, records the kong for the score sheet and lays
// another seat's tiles beside its row; the own kongs go to the own meld updates.
#include <algorithm>

#include "apply/operation_arms.h"
#include "play/own_kongs.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

using Tiles = plat::Bounded<Integer, 0, 2>;

constexpr Integer kDiscardKongKind = 1;
constexpr Integer kAddedKongKind = 2;
constexpr Integer kConcealedKongKind = 3;
// Byte 17 of a kong whose four tiles all came from the kou row; another seat's larger
// byte counts as this one.
constexpr Integer kAllFromKou = 4;
// Side seats' meld tiles step 17 design pixels less than their height along the table and
// 5 inwards; the right seat's stand 10 further in. A tile on top stands 18 higher (17 on
// an added kong of a side seat).
constexpr double kSideRise = 17;
constexpr double kSideDrift = 5;
constexpr double kRightInset = 10;
constexpr double kOnTop = 18;
constexpr double kAddedOnTop = 17;
constexpr double kOwnAddedDrop = 29 - 18;
// A seat's last concealed tile stands 10 pixels apart from its row.
constexpr double kApart = 10;

struct Spot {
  double left, top;
};

// Where another seat's meld slot s stands, as the chow and pong lay it.
Spot MeldSpot(Integer r, Integer s) {
  const HandInfo& hand = custom(r);
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const double w = g_paiWidth(r);
  const double h = g_paiHeight(r);
  switch (r) {
    case 1:
      return {hand.handX - kSideDrift * sx * s, hand.handY + s * (h - kSideRise * sy)};
    case 2:
      return {hand.handX - s * w, static_cast<double>(hand.handY)};
    default:
      return {hand.handX - kSideDrift * sx * s - kRightInset * sx,
              hand.handY - s * (h - kSideRise * sy)};
  }
}

plat::Image& SlotPicture(Integer r, Integer s) {
  return MainForm().MJ_Image(custom(r).mj(s).image);
}

// The picture of a concealed tile a seat gives up, or -1 when its row is empty or the
// last slot has no picture (treated as the discard from such a row is).
Integer LastRowImage(const HandInfo& hand) {
  if (hand.sum <= 0) return -1;
  const Integer image = hand.mj(hand.handStart + hand.sum - 1).image;
  return IsTilePicture(image) ? image : static_cast<Integer>(-1);
}

void LowerSum(HandInfo& hand, Integer by) {
  hand.sum = ToInteger(std::max(0, hand.sum - by));
}

void RecordKong(Integer rel, Integer kind, Integer tile) {
  const Integer n = g_mingGangNum;
  g_mingGangKind(n, rel) = kind;
  g_mingGangTile(n) = tile;
  g_mingGangNum = ToInteger(g_mingGangNum + 1);
}

// Where the fourth tile of another seat's kong lies: in the meld's last slot when three
// kou copies stand for the rest, else on top of the meld's middle tile (its only one with
// two kou copies); the left seat reads it back from the tile placed under it.
Spot FourthSpot(Integer r, Integer v, Integer split) {
  const double sy = g_scaleY;
  if (split == 3) return MeldSpot(r, static_cast<Integer>(v - 2));
  const Integer under = static_cast<Integer>(split == 2 ? v - 2 : v - 1);
  if (r == 1) {
    const plat::Image& p = SlotPicture(r, under);
    return {p.Left(), p.Top() - kOnTop * sy};
  }
  const Spot spot = MeldSpot(r, under);
  return {spot.left, spot.top - kOnTop * sy};
}

// Another seat's kong of four kou copies: nothing leaves its row, which only makes room
// for the seat's new slot offset.
void ShiftRowForKouKong(Integer r) {
  HandInfo& hand = custom(r);
  // Mended: an empty row moved the picture of the slot below it, a meld tile or none
  // (ending the program); there is nothing to move.
  if (hand.sum <= 0) return;
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  plat::Image& last = SlotPicture(r, static_cast<Integer>(hand.handStart + hand.sum - 1));
  if (r == 2) {
    const plat::Image& first = SlotPicture(r, hand.handStart);
    last.Move(first.Left() + last.Width(), hand.handY);
    return;
  }
  const double dir = r == 1 ? -1 : 1;
  // The dealer's last tile already stands in line.
  if (hand.dealer == 0) last.SetTop(last.Top() + dir * kApart * sy);
  for (Integer j = hand.handStart; j <= hand.handStart + hand.sum - 1; ++j) {
    plat::Image& p = f.MJ_Image(hand.mj(j).image);
    // Half a side tile's 35, by the horizontal factor.
    p.Move(p.Left() - kSideDrift * sx, p.Top() + dir * 17.5 * sx);
  }
}

void LayOtherKong(Integer op, Integer r, const Tiles& tiles, Integer split, Integer v) {
  HandInfo& hand = custom(r);
  MainFormT& f = MainForm();
  const double w = g_paiWidth(r);
  const double h = g_paiHeight(r);
  const Integer face = PaiPictureIndex(tiles(0), r);
  const Integer back = static_cast<Integer>(36 * r + 8);
  // The fourth tile: the claimed discard, or the seat's last concealed tile (none when
  // its row was empty).
  plat::Image* fourth = IsTilePicture(g_curPaiImage) ? &f.MJ_Image(g_curPaiImage) : nullptr;
  if (fourth) fourth->Move(fourth->Left(), fourth->Top(), w, h);
  if (fourth && r == 3) {
    const Spot spot = FourthSpot(r, v, split);
    fourth->Move(spot.left, spot.top);
    fourth->ZOrder(1);
  }
  if (split < 3) {
    for (Integer i = 2; i >= split; --i) {
      const Integer s = static_cast<Integer>(v - i);
      const Spot spot = MeldSpot(r, s);
      plat::Image& p = SlotPicture(r, s);
      p.Move(spot.left, spot.top, w, h);
      if (r == 1) p.ZOrder(0);
      if (r == 3) p.ZOrder(1);
      ShowPaiPicture(hand.mj(s).image, op == OP_GANG ? face : back);
    }
  }
  if (fourth && r != 3) {
    const Spot spot = FourthSpot(r, v, split);
    fourth->Move(spot.left, spot.top);
    if (r == 1) fourth->ZOrder(0);
  }
  if (fourth) ShowPaiPicture(g_curPaiImage, op == OP_GANG ? face : back);
  if (op == OP_ANGANG) LowerSum(hand, 1);
  hand.meldEnd = ToInteger(hand.meldEnd + (split == 3 ? 1 : 3 - split));
}

}  // namespace

void ApplyGangArm(Integer op, Integer rel, Tiles& tiles, Integer& split) {
  g_bFrontDraw = 0;
  g_bAfterKong = TRUE16;
  if (split == kAllFromKou) g_meldNum(rel) = ToInteger(g_meldNum(rel) + 1);
  HandInfo& hand = custom(rel);
  const Integer v = hand.meldEnd;

  if (rel != 0) {
    split = std::clamp<Integer>(split, 0, kAllFromKou);
    useInkou(rel) = ToInteger(useInkou(rel) + split);
    const Integer mE = hand.meldEnd;
    const Integer hS = hand.handStart;
    for (Integer k = 0; k < 3 - split; ++k)
      hand.mj(mE - split - k) = hand.mj(hS + k);
    if (op == OP_ANGANG) {
      // Mended: an empty row gave the kong a meld tile's picture (or none, ending the
      // program) and took the row below 0; the kong is recorded without a picture.
      g_curPaiImage = LastRowImage(hand);
      const Byte n = g_anGangNum;
      g_anGangImage(n) = g_curPaiImage;
      g_anGangPai(n) = tiles(0);
      g_anGangSeat(n) = static_cast<Byte>(rel);
      g_anGangNum = static_cast<Byte>(n + 1);
    }
    if (op == OP_GANG || IsTilePicture(g_curPaiImage)) MainForm().MJ_Image(g_curPaiImage).ZOrder(0);
    if (split < kAllFromKou) {
      LowerSum(hand, static_cast<Integer>(3 - split));
      hand.handStart = ToInteger(hand.handStart + 3 - split);
    }
  }

  RecordKong(rel, op == OP_GANG ? kDiscardKongKind : kConcealedKongKind, tiles(2));

  if (split < 3) {
    for (Integer i = 2; i >= split; --i) {
      plat::Image& p = SlotPicture(rel, static_cast<Integer>(hand.meldEnd - i));
      p.Move(p.Left(), p.Top(), g_paiWidth(rel), g_paiHeight(rel));
    }
  }

  if (rel == 0) {
    if (op == OP_GANG)
      GangPai(g_gangList(0), tiles);
    else
      AnGang(g_gangList(0), tiles);
    // A byte of 4 or more came with nothing from the row: the own counters stay.
    if (split < kAllFromKou) {
      hand.sum = ToInteger(hand.sum + split - 3);
      hand.handStart = ToInteger(hand.handStart + 3 - split);
      if (op == OP_ANGANG) hand.sum = ToInteger(hand.sum - 1);
      hand.meldEnd = ToInteger(hand.meldEnd + (split >= 2 ? 1 : 3 - split));
    }
    return;
  }
  if (split < kAllFromKou)
    LayOtherKong(op, rel, tiles, split, v);
  else
    ShiftRowForKouKong(rel);
}

void ApplyBuGangArm(Integer rel, Tiles& tiles, Integer& split) {
  g_bFrontDraw = 0;
  g_bAfterKong = TRUE16;
  HandInfo& hand = custom(rel);
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  if (rel != 0) useInkou(rel) = ToInteger(useInkou(rel) + split);
  // The added tile of another seat, when it comes from its row, stands in the meld's next
  // free slot until its next meld takes the slot.
  bool added = false;
  if (split == 0) {
    g_curPai = tiles(2);
    if (rel != 0) {
      // Mended: an empty row gave the kong a meld tile's picture (or none, ending the
      // program) and took the row below 0; the tile is taken without a picture.
      const Integer image = LastRowImage(hand);
      if (image >= 0) {
        const Integer slot = static_cast<Integer>(hand.meldEnd - 2);
        hand.mj(slot) = hand.mj(hand.handStart + hand.sum - 1);
        plat::Image& p = SlotPicture(rel, slot);
        p.SetVisible(false);
        g_curPaiImage = hand.mj(slot).image;
        LowerSum(hand, 1);
        p.ZOrder(0);
        p.Move(p.Left(), p.Top(), g_paiWidth(rel), g_paiHeight(rel));
        added = true;
      } else {
        g_curPaiImage = -1;
      }
    }
  }

  RecordKong(rel, kAddedKongKind, tiles(2));

  // The pong the tile goes onto: its second slot, or its only one when the seat's kou
  // copies stood for the rest.
  const auto pongSlot = [&hand, &tiles](Integer from) -> Integer {
    for (Integer i = from; i <= hand.meldEnd - 3; ++i) {
      if (hand.mj(i).pai != tiles(2) || hand.mj(i).typ != TYP_PENG) continue;
      const PaiInfo& next = hand.mj(i + 1);
      return next.pai == tiles(2) && next.typ == TYP_PENG ? static_cast<Integer>(i + 1) : i;
    }
    return -1;
  };

  if (rel == 0) {
    if (split != 0) {
      for (Integer i = 1; i <= hand.meldEnd - 1; ++i)
        if (hand.mj(i).pai == tiles(2)) hand.mj(i).typ = TYP_BUGANG;
      useInkou(0) = ToInteger(useInkou(0) + 1);
      return;
    }
    BuGang(g_gangList(0));
    hand.sum = ToInteger(hand.sum - 1);
    const Integer s = pongSlot(1);
    if (s < 0) return;
    plat::Image& p = f.MJ_Image(g_curPaiImage);
    p.Move(SlotPicture(0, s).Left(), hand.handY + kOwnAddedDrop * sy);
    ShowPaiPicture(g_curPaiImage, PaiPictureIndex(tiles(2), 0));
    p.ZOrder(0);
    p.Move(p.Left(), p.Top(), 45 * sx, 60 * sy);
    return;
  }

  if (split != 0) {
    // Mended as for the kong of four kou copies: an empty row has no last tile to move.
    if (hand.sum <= 0) return;
    plat::Image& last = SlotPicture(rel, static_cast<Integer>(hand.handStart + hand.sum - 1));
    if (rel == 1) last.SetTop(last.Top() - kApart * sy);
    if (rel == 2) last.SetLeft(last.Left() + kApart * sx);
    if (rel == 3) last.SetTop(last.Top() + kApart * sy);
    return;
  }
  if (!added) return;
  plat::Image& p = SlotPicture(rel, static_cast<Integer>(hand.meldEnd - 2));
  const Integer s = pongSlot(2);
  if (s >= 0) {
    const double w = g_paiWidth(rel);
    const double h = g_paiHeight(rel);
    const double hx = hand.handX;
    const double hy = hand.handY;
    switch (rel) {
      case 1:
        p.Move(hx - kSideDrift * sx * s, hy + s * (h - kSideRise * sy) - kAddedOnTop * sy);
        break;
      case 2:
        p.Move(hx - s * w, hy - kOnTop * sy);
        break;
      default:
        p.Move(SlotPicture(rel, s).Left(), hy - s * (h - kSideRise * sy) - kAddedOnTop * sy);
        break;
    }
    ShowPaiPicture(hand.mj(hand.meldEnd - 2).image, PaiPictureIndex(tiles(2), rel));
  }
  p.SetVisible(true);
}
