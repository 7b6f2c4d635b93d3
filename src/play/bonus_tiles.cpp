// Bonus tiles: the replacement instruction, the tile shown on the kou row or stacked
// beside the concealed row, and its bookkeeping.
#include "play/bonus_tiles.h"

#include <string>

#include "platform/failure.h"
#include "play/action_bubble.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Instruction 8's bytes.
constexpr int kBonusSeatOffset = 8;
constexpr int kSourceOffset = 12;
constexpr int kRankOffset = 13;
constexpr int kReplacementOffset = 15;
constexpr Integer kFromKouRowNibble = 8;

constexpr Integer kKindKouRow = 1;
constexpr Integer kKindHand = 2;
constexpr Integer kBlankRank = 9;
// The left seat's bonus stack is kept in g_kouList10 to restack it.
constexpr Integer kLeftStackKept = 10;
constexpr Integer kLastKouEntry = 20;

bool IsRank(Integer rank) {
  return rank >= 1 && rank <= kBlankRank;
}
Integer BonusPicture(Integer view, Integer rank) {
  return static_cast<Integer>(180 + 9 * view + rank - 1);
}

void SetLaidSizes() {
  SetTileSizes(kLaidTiles);
}

void PlayBonusVoice(Integer seat, Integer rank) {
  if (g_bSound == 0) return;
  const std::string file = VoiceFile(Detail(seat), rank == kBlankRank ? "09.wav" : "08.wav");
  if (!file.empty()) PlayWave(file, false);
}

// The entry of the seat's kou row that the n-th bonus tile from that row shows on: a
// shown wind declaration holds the entry the others would take.
Integer KouRowEntry(Integer seat, Integer n) {
  if (n == 1) return 0;
  return g_bFengShown(seat) == 1 ? n : static_cast<Integer>(n - 1);
}

void FromKouRow(Integer seat, Integer rank) {
  const auto n = ToInteger(g_kouRowX(seat) + 1);
  g_kouRowX(seat) = n;
  if (n - 1 <= kLastKouEntry) g_bonusPai(seat, n - 1) = rank;
  const Integer entry = KouRowEntry(seat, n);
  // Mended: an entry past the end of the kou row showed the bonus tile on wall picture 0;
  // nothing is shown then.
  if (entry > kLastKouEntry || entry >= g_kouRowNum(seat) || !IsRank(rank)) return;
  ShowPaiPicture(g_kouImage(seat, entry), BonusPicture(seat, rank));
}

// The own row's first concealed slot holding the bonus tile of rank; -1 when none does.
Integer OwnBonusSlot(Integer rank) {
  const HandInfo& own = custom(0);
  for (int j = own.handStart; j < own.handStart + own.sum; ++j) {
    const Integer code = own.mj(j).pai;
    if (((code / 16) & 15) == SUIT_HUA && (code & 15) == rank) return static_cast<Integer>(j);
  }
  return -1;
}

// The m-th bonus tile from the seat's hand, on picture p, to its place on the stack.
void StackBonus(Integer seat, Integer p, Integer m, Integer rank) {
  MainFormT& f = MainForm();
  const HandInfo& hand = custom(seat);
  const double hx = hand.handX;
  const double hy = hand.handY;
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const double w = g_paiWidth(seat);
  const double h = g_paiHeight(seat);
  plat::Image& picture = f.MJ_Image(p);
  switch (seat) {
    case 0:
      picture.Move(hx - 10 * sx, hy + 29 * sy - (m - 1) * 22 * sy, w, h);
      picture.ZOrder(0);
      break;
    case 1:
      picture.Move(hx + 6 * sx, hy - 26 * sy - (m - 1) * 17 * sy, w, h);
      break;
    case 2:
      picture.Move(hx + 8 * sx, hy - (m - 1) * 16 * sy, w, h);
      picture.ZOrder(0);
      break;
    default:
      picture.Move(hx + 5 * sx, hy + 36 * sy - (m - 1) * 19 * sy, w, h);
      picture.ZOrder(0);
      break;
  }
  ShowPaiPicture(p, BonusPicture(seat, rank));
  if (seat != 1) return;
  // The left stack grows upwards: the first tile ends behind all the later ones.
  g_kouList10(m - 1) = p;
  for (int i = m; i >= 1; --i)
    f.MJ_Image(g_kouList10(i - 1)).ZOrder(1);
}

void FromHand(Integer seat, Integer rank) {
  HandInfo& hand = custom(seat);
  if (hand.sum <= 0) return;
  const int last = hand.handStart + hand.sum - 1;
  // Another seat's tiles are backs: its newest one is the bonus tile. The own one is found
  // by its code and the row closes over its slot.
  Integer p = hand.mj(last).image;
  bool held = true;
  if (seat == 0) {
    const Integer j = OwnBonusSlot(rank);
    held = j >= 0;
    if (held) {
      p = hand.mj(j).image;
      for (int k = j + 1; k <= last; ++k)
        hand.mj(k - 1) = hand.mj(k);
    }
  }
  hand.sum = ToInteger(hand.sum - 1);
  const auto m = ToInteger(g_kouLayer(seat) + 1);
  // Mended: a tile the own row did not hold, a rank outside 1..9, a picture that does not
  // exist or an eleventh left-seat tile ended the announcement before the replacement was
  // drawn; nothing is stacked, and the picture that leaves the row is hidden.
  if (!held || !IsRank(rank) || !IsTilePicture(p) || (seat == 1 && m > kLeftStackKept)) {
    if (IsTilePicture(p)) MainForm().MJ_Image(p).SetVisible(false);
    return;
  }
  g_kouLayer(seat) = m;
  StackBonus(seat, p, m, rank);
}

}  // namespace

void ShowBonusPai(Integer seat, Integer kind, Integer rank) {
  if (seat < 0 || seat > 3) return;
  // Another seat's bubble: the blank tile's or the flower's word.
  if (seat != 0) ShowSpeak(seat, g_speakGif(rank == kBlankRank ? seat + 2 : seat + 5));
  PlayBonusVoice(seat, rank);
  SetLaidSizes();
  if (kind == kKindKouRow)
    FromKouRow(seat, rank);
  else if (kind == kKindHand)
    FromHand(seat, rank);
}

void OnBuPai(WireFrame& frame) {
  try {
    const auto seat = static_cast<Integer>(
        (BitIndex(custom(0).seat) + 4 - BitIndex(frame(kBonusSeatOffset))) & 3);
    const Integer tile = frame(kReplacementOffset);
    const auto rank = static_cast<Integer>(frame(kRankOffset) % 16);
    Integer kind = kKindHand;
    if (frame(kSourceOffset) % 16 == kFromKouRowNibble) {
      kind = kKindKouRow;
      // The own seat counted its bonus tiles when it set them aside.
      if (seat != 0) g_kouFlowerNum(seat) = ToInteger(g_kouFlowerNum(seat) + 1);
    }
    // Mended: a failing display step left the announcement before the replacement was
    // drawn, and the seat's row stayed a tile short for the rest of the hand.
    SkipOnFailure([&] { ShowBonusPai(seat, kind, rank); });
    MoPai(seat, tile);
  } catch (const plat::RuntimeFailure&) {
    // Leaves quietly: the announcement is dropped.
  }
}
