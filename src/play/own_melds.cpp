// The own chow and pong: the meld laid in the exposed area and the row closed behind it.
#include "play/own_melds.h"

#include <array>

#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

using Codes = std::array<Integer, 3>;

// The meld's laid tiles, and the standing size the own row goes back to.
constexpr double kLaidWidth = 45, kLaidHeight = 60;
constexpr double kStandingWidth = 48, kStandingHeight = 78;
// Successive meld tiles overlap by this many design pixels; the meld lies this much lower
// than the row.
constexpr double kMeldOverlap = 2;
constexpr double kMeldDrop = 29;

Integer RankOf(Integer code) {
  return static_cast<Integer>(code & 15);
}
Integer SuitOf(Integer code) {
  return static_cast<Integer>((code / 16) & 15);
}

// The entries mj(meldEnd - 2) .. mj(meldEnd - 2 + split) laid side by side below the row,
// each showing rank(2 - i) of suit; the own tile size ends at the standing size.
void LayOwnMeld(const Codes& rank, Integer suit, Integer split) {
  MainFormT& f = MainForm();
  HandInfo& own = custom(0);
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  g_paiWidth(0) = RoundToInteger(kLaidWidth * sx);
  g_paiHeight(0) = RoundToInteger(kLaidHeight * sy);
  const Integer m = own.meldEnd;
  for (int i = 2; i >= 2 - split; --i) {
    const Integer p = own.mj(m - i).image;
    plat::Image& picture = f.MJ_Image(p);
    picture.Move(own.handX + (m - i + 1) * (g_paiWidth(0) - kMeldOverlap * sx),
                 own.handY + kMeldDrop * sy, g_paiWidth(0), g_paiHeight(0));
    ShowPaiPicture(p, static_cast<Integer>(9 * BitIndex(static_cast<Byte>(suit)) +
                                           rank[static_cast<std::size_t>(2 - i)] - 1));
    picture.ZOrder(0);
  }
  g_paiWidth(0) = RoundToInteger(kStandingWidth * sx);
  g_paiHeight(0) = RoundToInteger(kStandingHeight * sy);
}

// One step of closing the row: mj(j) takes the whole entry of mj(j - n) and its picture
// moves n standing tiles to the right.
void ShiftInto(Integer j, Integer n) {
  HandInfo& own = custom(0);
  own.mj(j) = own.mj(j - n);
  plat::Image& picture = MainForm().MJ_Image(own.mj(j).image);
  picture.SetLeft(picture.Left() + n * g_paiWidth(0));
}

// The row's tail from the last slot it will reach down to first: every entry moves one.
void ShiftTail(Integer h, Integer s, Integer first) {
  for (int j = h + s; j >= first; --j)
    ShiftInto(static_cast<Integer>(j), 1);
}

}  // namespace

void chipai(Integer a, Integer b, plat::Bounded<Integer, 0, 2>& tiles, Integer split) {
  Codes rank{}, suit{};
  for (int i = 0; i <= 2; ++i) {
    rank[static_cast<std::size_t>(i)] = RankOf(tiles(i));
    suit[static_cast<std::size_t>(i)] = SuitOf(tiles(i));
  }
  useInkou(0) = ToInteger(useInkou(0) + 2 - split);
  // The row shows the partners from the hand, then the claimed tile.
  if (split == 1)
    rank[1] = rank[2];
  else if (split != 2)
    rank[0] = rank[2];
  LayOwnMeld(rank, suit[2], split);

  const HandInfo& own = custom(0);
  const Integer h = own.handStart;
  const Integer s = own.sum;
  if (split == 2) {
    for (int j = b; j >= a + 2; --j)
      ShiftInto(static_cast<Integer>(j), 1);
    for (int j = a + 1; j >= h + 2; --j)
      ShiftInto(static_cast<Integer>(j), 2);
    ShiftTail(h, s, static_cast<Integer>(h + 3));
  } else if (split == 1) {
    for (int j = a; j >= h + 1; --j)
      ShiftInto(static_cast<Integer>(j), 1);
    ShiftTail(h, s, static_cast<Integer>(h + 2));
  }
}

void PengPai(plat::Bounded<Integer, 0, 2>& tiles, Integer split) {
  Codes rank{}, suit{};
  for (int i = 0; i <= 2; ++i) {
    rank[static_cast<std::size_t>(i)] = RankOf(tiles(i));
    suit[static_cast<std::size_t>(i)] = SuitOf(tiles(i));
  }
  useInkou(0) = ToInteger(useInkou(0) + 2 - split);
  LayOwnMeld({rank[0], rank[0], rank[0]}, suit[0], split);
  tiles(0) = static_cast<Integer>(tiles(0) & 255);

  const HandInfo& own = custom(0);
  const Integer h = own.handStart;
  const Integer s = own.sum;
  const Integer t = tiles(0);
  if (split == 2) {
    Integer pos = 0;
    for (int j = h; j <= h + s - 1; ++j) {
      if (own.mj(j).pai == t && own.mj(j + 1).pai == t) {
        pos = static_cast<Integer>(j);
        break;
      }
    }
    for (int j = pos + 1; j >= h + 2; --j)
      ShiftInto(static_cast<Integer>(j), 2);
    ShiftTail(h, s, static_cast<Integer>(h + 3));
  } else if (split == 1) {
    Integer pos = 0;
    for (int j = h; j <= h + s - 1; ++j) {
      if (own.mj(j).pai == t) {
        pos = static_cast<Integer>(j);
        break;
      }
    }
    for (int j = pos; j >= h + 1; --j)
      ShiftInto(static_cast<Integer>(j), 1);
    ShiftTail(h, s, static_cast<Integer>(h + 2));
  }
}
