// The watched hand's meld builders. Every tile left in the row keeps its order; its new
// slot is its old one plus 3 (the row moves on with handStart for a meld of three) less
// the tiles taken out to its left, and its picture moves by as many widths.
#include "watch/watch_melds.h"

#include <optional>

#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

HandInfo& Hand() {
  return custom(0);
}

// The watched row's tile size, which the caller then lays the meld at.
void SetRowSize() {
  g_paiWidth(0) = RoundToInteger(kStandingTiles[0].width * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(kStandingTiles[0].height * double{g_scaleY});
}

// The first concealed slot from handStart up holding code (with the next one holding it
// too when pair is set).
std::optional<Integer> Find(Integer code, bool pair = false) {
  const HandInfo& hand = Hand();
  const Integer last = static_cast<Integer>(hand.handStart + hand.sum - (pair ? 2 : 1));
  for (Integer i = hand.handStart; i <= last; ++i) {
    if (hand.mj(i).pai != code) continue;
    if (pair && hand.mj(i + 1).pai != code) continue;
    return i;
  }
  return std::nullopt;
}

// Slot to <- slot from, its picture moved by widths tile widths.
void Shift(Integer to, Integer from, Integer widths) {
  HandInfo& hand = Hand();
  hand.mj(to) = hand.mj(from);
  plat::Image& p = MainForm().MJ_Image(hand.mj(to).image);
  p.SetLeft(p.Left() + widths * g_paiWidth(0));
}

void IntoMeld(Integer meldSlot, Integer from, Integer typ) {
  HandInfo& hand = Hand();
  hand.mj(meldSlot) = hand.mj(from);
  hand.mj(meldSlot).typ = typ;
}

}  // namespace

void WatchChiPai(Byte code1, Byte code2) {
  SetRowSize();
  const std::optional<Integer> p1 = Find(code1);
  const std::optional<Integer> p2 = Find(code2);
  if (!p1 || !p2) return;
  HandInfo& hand = Hand();
  const Integer h = hand.handStart;
  const Integer n = hand.sum;
  const Integer m = hand.meldEnd;
  IntoMeld(static_cast<Integer>(m - 2), *p1, TYP_CHI);
  IntoMeld(static_cast<Integer>(m - 1), *p2, TYP_CHI);
  for (Integer i = *p2; i >= *p1 + 2; --i)
    Shift(i, static_cast<Integer>(i - 1), 1);
  for (Integer i = static_cast<Integer>(*p1 + 1); i >= h + 2; --i)
    Shift(i, static_cast<Integer>(i - 2), 2);
  for (Integer i = static_cast<Integer>(h + n); i >= h + 3; --i)
    Shift(i, static_cast<Integer>(i - 1), 1);
  hand.mj(m) = PaiInfo{TYP_CHI, g_curPai, g_curPaiImage};
}

void WatchPengPai(Byte code) {
  SetRowSize();
  const std::optional<Integer> p = Find(code, true);
  if (!p) return;
  HandInfo& hand = Hand();
  const Integer h = hand.handStart;
  const Integer n = hand.sum;
  const Integer m = hand.meldEnd;
  IntoMeld(static_cast<Integer>(m - 2), *p, TYP_PENG);
  IntoMeld(static_cast<Integer>(m - 1), static_cast<Integer>(*p + 1), TYP_PENG);
  for (Integer i = static_cast<Integer>(*p + 1); i >= h + 2; --i)
    Shift(i, static_cast<Integer>(i - 2), 2);
  for (Integer i = static_cast<Integer>(h + n); i >= h + 3; --i)
    Shift(i, static_cast<Integer>(i - 1), 1);
  hand.mj(m) = PaiInfo{TYP_PENG, code, g_curPaiImage};
}

void WatchGangPai(Byte code) {
  SetRowSize();
  const std::optional<Integer> p = Find(code);
  if (!p) return;
  HandInfo& hand = Hand();
  const Integer h = hand.handStart;
  const Integer m = hand.meldEnd;
  const PaiInfo third = hand.mj(*p + 2);
  IntoMeld(static_cast<Integer>(m - 2), *p, TYP_GANG);
  IntoMeld(static_cast<Integer>(m - 1), static_cast<Integer>(*p + 1), TYP_GANG);
  for (Integer i = static_cast<Integer>(*p + 2); i >= h + 3; --i)
    Shift(i, static_cast<Integer>(i - 3), 3);
  hand.mj(m) = third;
  hand.mj(m).typ = TYP_GANG;
}

void WatchAnGang(Byte code) {
  SetRowSize();
  const std::optional<Integer> p = Find(code);
  if (!p) return;
  HandInfo& hand = Hand();
  const Integer h = hand.handStart;
  const Integer n = hand.sum;
  const Integer m = hand.meldEnd;
  const PaiInfo third = hand.mj(*p + 2);
  IntoMeld(static_cast<Integer>(m - 2), *p, TYP_ANGANG);
  IntoMeld(static_cast<Integer>(m - 1), static_cast<Integer>(*p + 1), TYP_ANGANG);
  g_curPaiImage = hand.mj(*p + 3).image;
  for (Integer i = *p; i <= h + n - 5; ++i)
    Shift(i, static_cast<Integer>(i + 4), -4);
  for (Integer i = static_cast<Integer>(h + n - 2); i >= h + 3; --i)
    Shift(i, static_cast<Integer>(i - 3), 3);
  hand.mj(m) = third;
  hand.mj(m).typ = TYP_ANGANG;
}

void WatchBuGang(Byte code) {
  SetRowSize();
  const std::optional<Integer> p = Find(code);
  if (!p) return;
  HandInfo& hand = Hand();
  const Integer h = hand.handStart;
  const Integer n = hand.sum;
  IntoMeld(static_cast<Integer>(hand.meldEnd - 2), *p, TYP_BUGANG);
  for (Integer i = *p; i <= h + n - 2; ++i)
    Shift(i, static_cast<Integer>(i + 1), -1);
}
