// The own kongs: the kong of a discard, the concealed kong and the added kong laid out
// once granted, and the concealed row closed behind them.
#include "play/own_kongs.h"

#include "play/hand_records.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr double kLaidWidth = 45, kLaidHeight = 60;
constexpr double kStandingWidth = 48, kStandingHeight = 78;
// Meld tiles overlap by this many design pixels and lie this much lower than the row.
constexpr double kMeldOverlap = 2;
constexpr double kMeldDrop = 29;
// The claimed tile of a kong of a discard lies this far below the row's top, over the
// meld; the fourth tile of a concealed kong this far above the meld.
constexpr double kClaimedDrop = 11;
constexpr double kFourthRise = 20;
constexpr Integer kLyingBack = 8;

void LaidSize() {
  g_paiWidth(0) = RoundToInteger(kLaidWidth * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(kLaidHeight * double{g_scaleY});
}

void StandingSize() {
  g_paiWidth(0) = RoundToInteger(kStandingWidth * double{g_scaleX});
  g_paiHeight(0) = RoundToInteger(kStandingHeight * double{g_scaleY});
}

double ExposedLeft(Integer k) {
  return custom(0).handX + (k + 1) * (g_paiWidth(0) - kMeldOverlap * double{g_scaleX});
}
double MeldTop() {
  return custom(0).handY + kMeldDrop * double{g_scaleY};
}

// The picture to exposed slot k at the laid size, showing picture.
void LayAt(Integer image, Integer k, Integer picture) {
  MainForm().MJ_Image(image).Move(ExposedLeft(k), MeldTop(), g_paiWidth(0), g_paiHeight(0));
  ShowPaiPicture(image, picture);
}

// The kong's entries taken from the row, from exposed slot meldEnd - 2 up to meldEnd - k.
void LayRowTiles(Integer k, Integer picture) {
  const HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  for (Integer i = 2; i >= k; --i)
    LayAt(own.mj(m - i).image, static_cast<Integer>(m - i), picture);
}

// The tile lying over the meld: flat in exposed slot meldEnd - 2 when it is the meld's only
// laid tile, else at top over the meld's second tile (or its only one).
void LayOnTop(Integer image, Integer k, double top, Integer picture) {
  const HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  MainFormT& f = MainForm();
  plat::Image& p = f.MJ_Image(image);
  if (k >= 3) {
    p.Move(ExposedLeft(static_cast<Integer>(m - 2)), MeldTop(), g_paiWidth(0), g_paiHeight(0));
  } else {
    const Integer under = own.mj(k == 2 ? m - 2 : m - 1).image;
    p.Move(f.MJ_Image(under).Left(), top, g_paiWidth(0), g_paiHeight(0));
  }
  p.ZOrder(0);
  ShowPaiPicture(image, picture);
}

// mj(j) takes the whole entry of mj(j - n) and its picture moves n standing tiles right.
void ShiftRight(Integer j, Integer n) {
  HandInfo& own = custom(0);
  own.mj(j) = own.mj(j - n);
  plat::Image& p = MainForm().MJ_Image(own.mj(j).image);
  p.SetLeft(p.Left() + n * g_paiWidth(0));
}

}  // namespace

void GangPai(Integer slot, plat::Bounded<Integer, 0, 2>& tiles) {
  useInkou(0) = ToInteger(useInkou(0) + kouGangNum);
  LaidSize();
  const HandInfo& own = custom(0);
  const Integer k = kouGangNum;
  const Integer h = own.handStart;
  const Integer face = PaiPictureIndex(tiles(0), 0);
  if (k < 3) LayRowTiles(k, face);
  LayOnTop(g_curPaiImage, k, own.handY + kClaimedDrop * double{g_scaleY}, face);
  StandingSize();

  // Only the tiles before the kong's hand tiles move; those after it keep their slots.
  if (k >= 0 && k <= 2) {
    const Integer n = static_cast<Integer>(3 - k);
    for (Integer j = static_cast<Integer>(slot + 2 - k); j >= h + n; --j)
      ShiftRight(j, n);
  }
}

void AnGang(Integer slot, plat::Bounded<Integer, 0, 2>& tiles) {
  useInkou(0) = ToInteger(useInkou(0) + kouGangNum);
  LaidSize();
  HandInfo& own = custom(0);
  MainFormT& f = MainForm();
  const Integer k = kouGangNum;
  const Integer h = own.handStart;
  const Integer s = own.sum;

  if (k < 4) {
    Integer fourth = -1;
    if (k <= 2 && g_kouRule == 0) {
      fourth = static_cast<Integer>(slot + 3 - k);
    } else {
      const Integer j = FirstInRow(static_cast<Integer>(tiles(0) & 255));
      if (j >= 0) {
        fourth = static_cast<Integer>(j + 3 - k);
        slot = j;
      }
    }
    // Mended: without the kong's tile in the row the fourth tile stayed whatever the
    // current tile was (another seat's discard, say) and was moved into the own meld, the
    // row shifted round a slot that held no kong tile, and entries the request never wrote
    // were laid; nothing is laid or moved.
    if (fourth >= 0) {
      if (k <= 2) LayRowTiles(k, kLyingBack);
      g_curPaiImage = own.mj(fourth).image;
      LayOnTop(g_curPaiImage, k, MeldTop() - kFourthRise * double{g_scaleY},
               PaiPictureIndex(tiles(0), 0));
      StandingSize();
      for (Integer j = static_cast<Integer>(slot + 3 - k); j >= h + 4 - k; --j)
        own.mj(j) = own.mj(j - (4 - k));
      for (Integer j = static_cast<Integer>(h + 3 - k); j <= h + s - 2; ++j) {
        own.mj(j) = own.mj(j + 1);
        f.MJ_Image(own.mj(j).image)
            .Move(own.handX + j * g_paiWidth(0), own.handY, g_paiWidth(0), g_paiHeight(0));
      }
    }
  }
  StandingSize();
  if (k == 4) {
    // All four were kou copies: the row only makes room for the seat's new slot offset.
    for (Integer j = h; j <= h + s - 1; ++j) {
      plat::Image& p = f.MJ_Image(own.mj(j).image);
      p.Move(RoundToInteger(p.Left()) - g_paiWidth(0), own.handY, g_paiWidth(0), g_paiHeight(0));
    }
  }
}

void BuGang(Integer slot) {
  HandInfo& own = custom(0);
  g_curPaiImage = own.mj(slot).image;
  own.mj(slot).typ = TYP_BUGANG;
  StandingSize();
  if (g_gangKou(0) != 0) return;
  for (Integer j = slot; j <= own.handStart + own.sum - 2; ++j) {
    own.mj(j) = own.mj(j + 1);
    plat::Image& p = MainForm().MJ_Image(own.mj(j).image);
    p.SetLeft(p.Left() - g_paiWidth(0));
  }
}
