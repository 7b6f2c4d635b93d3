// The kou row display: tiles moved from a seat's concealed row into its two-layer row of
// lying tiles, and the declared honours turned face up.
#include "play/kou_row.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "play/action_bubble.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

constexpr Integer kLastKouAction = 3;
constexpr Integer kFirstKouSlot = 4;
constexpr Integer kWindTiles = 4;

// The lying back of each view.
constexpr Integer LyingBack(Integer view) {
  return static_cast<Integer>(36 * view + 8);
}

struct Honour {
  Integer bit;
  Integer rank;
  const char* word;
};
// Highest bit first: the order in which declared honours are shown.
constexpr std::array<Honour, 7> kHonours = {{{64, 7, "白"},
                                             {32, 6, "发"},
                                             {16, 5, "中"},
                                             {8, 4, "北"},
                                             {4, 3, "西"},
                                             {2, 2, "南"},
                                             {1, 1, "东"}}};

void SetKouPaiSizes() {
  SetTileSizes(kLaidTiles);
}

Integer Column(Integer slot) {
  return IntDiv(static_cast<Integer>(slot - kFirstKouSlot), 2);
}
Integer UpperColumn(Integer slot) {
  return IntDiv(static_cast<Integer>(slot - kFirstKouSlot - 1), 2);
}

// The tile of slot j becomes entry e of the seat's row, its picture a lying back at left,
// top; only the own seat's codes are known.
void LayKouTile(Integer seat, Integer j, double left, double top, bool toFront) {
  HandInfo& hand = custom(seat);
  MainFormT& f = MainForm();
  const Integer e = g_kouRowNum(seat);
  const Integer image = hand.mj(j).image;
  g_kouImage(seat, e) = image;
  if (seat == 0) g_kouPai(seat, e) = hand.mj(j).pai;
  g_kouRowNum(seat) = ToInteger(e + 1);
  plat::Image& p = f.MJ_Image(image);
  p.Move(left, top, g_paiWidth(seat), g_paiHeight(seat));
  ShowPaiPicture(image, LyingBack(seat));
  if (toFront) p.ZOrder(0);
}

// The seat's place for the tile of slot j.
void PlaceKouTile(Integer seat, Integer j) {
  const HandInfo& hand = custom(seat);
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const double hx = hand.handX;
  const double hy = hand.handY;
  const double w = g_paiWidth(seat);
  const bool upper = Mod(j, 2) != 0;
  const Integer c = upper ? UpperColumn(j) : Column(j);
  switch (seat) {
    case 0:
      LayKouTile(seat, j, hx + 35 * sx + c * w, hy + (upper ? 7 : 29) * sy, true);
      break;
    case 1: {
      // The 10 is not scaled.
      const double top = (hy - 10) + c * (g_paiHeight(1) - 20 * sy);
      LayKouTile(seat, j, hx - c * 5 * sx, upper ? top - 20 * sy : top, true);
      break;
    }
    case 2:
      LayKouTile(seat, j, hx - 26 * sx - c * w, upper ? hy - 18 * sy : hy, true);
      break;
    default: {
      const double top = hy + 20 * sy - c * (g_paiHeight(1) - 18 * sy);
      LayKouTile(seat, j, hx - c * 5 * sx, upper ? top - 20 * sy : top, false);
      break;
    }
  }
}

// The own later kou takes the raised tiles: they move to the row's front, in row order, and
// the others follow them.
void RaisedTilesFirst() {
  HandInfo& own = custom(0);
  std::vector<PaiInfo> raised;
  std::vector<PaiInfo> others;
  for (Integer j = own.handStart; j < own.handStart + own.sum; ++j) {
    const PaiInfo& tile = own.mj(j);
    (MainForm().MJ_Image(tile.image).Top() < own.handY ? raised : others).push_back(tile);
  }
  Integer j = own.handStart;
  for (const auto* part : {&raised, &others})
    for (const PaiInfo& tile : *part)
      own.mj(j++) = tile;
}

// The right seat's row lies upper layer over lower layer, nearer entries over further.
void RestackRightRow() {
  MainFormT& f = MainForm();
  for (Integer parity : {0, 1})
    for (Integer k = static_cast<Integer>(g_kouRowNum(3) - 1); k >= 0; --k)
      if (Mod(k, 2) == parity) f.MJ_Image(g_kouImage(3, k)).ZOrder(0);
}

// meldEnd by the entries of the row; the opposite seat's runs one further.
Integer MeldEndFor(Integer seat, Integer entries, Integer current) {
  const Integer extra = seat == 2 ? 1 : 0;
  for (auto [least, end] : {std::pair{11, 8}, {9, 7}, {7, 6}, {5, 5}, {3, 4}})
    if (entries >= least) return static_cast<Integer>(end + extra);
  return current;
}

}  // namespace

Integer NextFengSlot(Integer slot) {
  switch (slot) {
    case 4:
      return 6;
    case 5:
      return 7;
    case 6:
      return 5;
    case 7:
      return 4;
    default:
      return 5;
  }
}

void ShowKouPai(Integer rel, Integer count, Integer act, Integer kind, Integer mask) {
  if (rel != 0) {
    ShowSpeak(rel, g_speakGif(rel - 1));
    if (g_bSound != 0) {
      const std::string file = VoiceFile(Detail(rel), kind == 1 ? "b2.wav" : "b1.wav");
      if (!file.empty()) PlayWave(file, false);
    }
  }
  SetKouPaiSizes();
  if (act > kLastKouAction || count < 1) return;
  HandInfo& hand = custom(rel);
  // Mended: a first own kou in a later round took the row's oldest tiles, not the raised
  // ones the request sent; only a first-round kou takes the row as it stands.
  if (rel == 0 && kind == 0 && g_windNum != 1) SkipOnFailure(RaisedTilesFirst);
  const Integer first = hand.handStart;
  for (Integer j = first; j < first + count; ++j)
    SkipOnFailure([&] { PlaceKouTile(rel, j); });
  if (rel == 3) SkipOnFailure(RestackRightRow);
  SkipOnFailure([&] { hand.handStart = ToInteger(hand.handStart + count); });
  SkipOnFailure([&] { hand.sum = ToInteger(hand.sum - count); });
  SkipOnFailure([&] {
    if (g_kouRowNum(rel) >= 3 && g_kouStep(rel) == 1) {
      g_kouStep(rel) = 0;
      g_meldNum(rel) = ToInteger(g_meldNum(rel) + 2);
    }
  });
  SkipOnFailure([&] { hand.meldEnd = MeldEndFor(rel, g_kouRowNum(rel), hand.meldEnd); });
  if (rel == 0) {
    const double w = g_paiWidth(0);
    for (Integer j = hand.handStart; j < hand.handStart + hand.sum; ++j)
      SkipOnFailure(
          [&] { MainForm().MJ_Image(hand.mj(j).image).Move(hand.handX + j * w, hand.handY); });
  }
  if (kind == 1) {
    SkipOnFailure([&] { g_bFengShown(rel) = 1; });
    SkipOnFailure([&] { ShowFeng(rel, mask); });
  }
}

void ShowFeng(Integer seat, Integer mask) {
  MainFormT& f = MainForm();
  Integer slot = 5;
  Integer k = 0;
  Integer remaining = mask;
  Integer lastRank = 0;
  for (int time = 0; time < kWindTiles; ++time) {
    const auto it = std::find_if(kHonours.begin(), kHonours.end(),
                                 [&](const Honour& h) { return (remaining & h.bit) != 0; });
    if (it == kHonours.end()) continue;
    ShowPaiPicture(custom(seat).mj(slot).image, static_cast<Integer>(36 * seat + it->rank - 1));
    f.labRright(seat).SetCaption(f.labRright(seat).Caption() + it->word);
    remaining = static_cast<Integer>(remaining & ~it->bit);
    slot = NextFengSlot(slot);
    ++k;
    lastRank = it->rank;
  }
  if (k == 3 || k == 4) f.labRright(seat).SetVisible(true);
  if (seat == 0 || k == 0) return;
  const Integer index = static_cast<Integer>((seat - 1) * 10 + (k == 1 ? lastRank : k + 6));
  ShowSpeak(seat, g_fengGif(index));
}

void BookKouReport(Integer rel, Integer count, Integer kind, Integer mask) {
  // Mended: a count beyond the seat's concealed tiles or its free entries carried the
  // row start past its last slot and the tile count below 0 for the rest of the hand.
  const auto free = static_cast<Integer>(kKouRowEntries - g_kouRowNum(rel));
  const auto n =
      std::clamp<Integer>(count, 0, std::max<Integer>(0, std::min(custom(rel).sum, free)));
  g_kouActNum(rel) = ToInteger(g_kouActNum(rel) + 1);
  g_kouTotalNum(rel) = ToInteger(g_kouTotalNum(rel) + n);
  ShowKouPai(rel, n, g_kouActNum(rel), kind, mask);
}
