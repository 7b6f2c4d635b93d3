// Hand drawing: the four concealed rows, each with its own slant and layering.
#include "play/hand_drawing.h"

#include "play/hand_records.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

RowSpot RowSpotOf(Integer seat, Integer slot, bool apart) {
  const HandInfo& hand = custom(seat);
  const Integer m = g_meldNum(seat);
  const double w = g_paiWidth(seat);
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  // The side rows slant sideways by the slot itself, not by the slot less the meld offset.
  const double shift = 3 * Mod(m, 2) * sx;
  switch (seat) {
    case 0:
      return {hand.handX + (slot - m) * w + (apart ? w / 2 : 0), static_cast<double>(hand.handY)};
    case 1:
      return {hand.handX - 5 * slot * sx - shift,
              hand.handY + (slot - m) * w / 2 + (apart ? 10 * sy : 0)};
    case 2:
      return {hand.handX - (slot - m) * w - (apart ? 10 * sx : 0), static_cast<double>(hand.handY)};
    default:
      return {hand.handX - 5 * (slot + 1) * sx - shift,
              hand.handY - (slot + 1 - m) * w / 2 - (apart ? 10 * sy : 0)};
  }
}

void LayHandRow(Integer seat, bool apart) {
  if (seat < 0 || seat > 3) return;
  const HandInfo& hand = custom(seat);
  const Integer last = ToInteger(hand.handStart + hand.sum - 1);
  for (Integer i = hand.handStart; i <= last; ++i) {
    plat::Image& p = MainForm().MJ_Image(hand.mj(i).image);
    const bool setApart = apart && i == last;
    const RowSpot spot = RowSpotOf(seat, i, setApart);
    switch (seat) {
      case 0:
        // Only across: a tile the player raised stays raised.
        p.SetLeft(spot.left);
        break;
      case 1:
        // Each lower tile covers the one above it.
        p.Move(spot.left, spot.top);
        p.ZOrder(0);
        break;
      case 2:
        if (setApart)
          p.Move(spot.left, spot.top);
        else
          p.Move(spot.left, spot.top, g_paiWidth(2), g_paiHeight(2));
        break;
      default:
        p.Move(spot.left, spot.top);
        p.ZOrder(1);
        break;
    }
  }
}

void DrawHand(Integer seat) {
  SetStandingPaiSizes();
  LayHandRow(seat, g_turnMode == seat);
}
