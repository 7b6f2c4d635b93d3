// The hand reveal: the other seats' hidden tiles filed as their reveal frames arrive, and
// the table laid open once the last of them is in.
#include "apply/hand_reveal.h"

#include <algorithm>

#include "play/hand_records.h"
#include "play/kou_reveal.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

// Only the first fourteen revealed concealed tiles are looked at for the first free entry.
constexpr Integer kRevealSearch = 14;
constexpr Integer kLastRevealEntry = 20;
constexpr Integer kLastKouEntry = 20;
constexpr Integer kLastBonusRead = 10;
constexpr Integer kLastListEntry = 30;
constexpr Integer kKouNibble = 8;

void SetRevealedSizes() {
  SetTileSizes(kRevealedTiles);
}

// The signed word divided toward zero, as the server marks a kou tile in the high byte.
bool IsKouWord(Integer word) {
  return (IntDiv(word, 256) & 15) == kKouNibble;
}

Integer FirstRevealGap(Integer rel) {
  for (Integer i = 0; i < kRevealSearch; ++i)
    if (g_revealPai(rel, i) == 0) return i;
  return kRevealSearch;
}

Integer FirstKouGap(Integer rel) {
  for (Integer i = 0; i <= kLastKouEntry; ++i)
    if (g_kouPai(rel, i) == 0) return i;
  return kLastKouEntry + 1;
}

void FileWords(Integer rel, plat::Bounded<Integer, 0, 3>& words) {
  HandInfo& hand = custom(rel);
  Integer r = FirstRevealGap(rel);
  Integer q = FirstKouGap(rel);
  for (Integer k = 0; k <= 3 && g_revealLeft(rel) > 0; ++k) {
    const Integer w = words(3 - k);
    const auto code = static_cast<Integer>(w & 255);
    // Mended: a word past the list's or the record's last slot ended the program, and one
    // past the concealed row overwrote a meld's code; it counts as received and goes only
    // where there is room for it.
    if (IsKouWord(w)) {
      if (q <= kLastKouEntry) g_kouPai(rel, q) = code;
      ++q;
    } else {
      if (r <= kLastRevealEntry) g_revealPai(rel, r) = code;
      const Integer slot = ToInteger(hand.handStart + r);
      if (r < hand.sum && slot <= kLastHandSlot) hand.mj(slot).pai = code;
      ++r;
    }
    g_revealLeft(rel) = ToInteger(g_revealLeft(rel) - 1);
  }
}

// The own row face up as laid tiles, in place; a spectator's watched row sorted and shown
// at the revealed size.
void LayOwnRowOpen() {
  HandInfo& own = custom(0);
  MainFormT& f = MainForm();
  const Integer first = own.handStart;
  const auto end = static_cast<Integer>(first + own.sum);
  if (g_bWatch == 0) {
    for (Integer i = first; i < end; ++i) {
      const PaiInfo& tile = own.mj(i);
      // Mended: a slot without a code or a picture failed on picture -1; it stays as it is.
      if (tile.pai == 0 || !IsTilePicture(tile.image)) continue;
      ShowPaiPicture(tile.image, PaiPictureIndex(tile.pai, 0));
    }
    return;
  }
  SortHand(0, own.sum);
  for (Integer i = first; i < end; ++i) {
    plat::Image& p = f.MJ_Image(own.mj(i).image);
    p.Move(p.Left(), p.Top(), g_paiWidth(0), g_paiHeight(0));
  }
}

// How many of seat t's revealed tiles lie in its row with a picture each: the revealed
// count up to its first gap, held inside the row.
Integer RevealedInRow(Integer t) {
  const HandInfo& hand = custom(t);
  // Mended: a count beyond the row sorted and painted slots past it (meld or kou pictures,
  // or none at all); only the row's own slots with pictures are laid open.
  const Integer limit = std::clamp<Integer>(hand.sum, 0, FirstRevealGap(t));
  Integer n = 0;
  while (n < limit && hand.handStart + n <= kLastHandSlot &&
         IsTilePicture(hand.mj(hand.handStart + n).image))
    ++n;
  return n;
}

void LayRowOpen(Integer t) {
  HandInfo& hand = custom(t);
  MainFormT& f = MainForm();
  const Integer n = RevealedInRow(t);
  SetRevealedSizes();
  if (Mod(static_cast<Integer>(useInkou(t) - n - 2), 3) == 0) {
    // A seat that would still discard keeps its newest tile apart, after the sorted rest.
    // Mended: with nothing revealed the slot below the row was painted with a wrong face.
    if (n > 0) {
      const PaiInfo& last = hand.mj(hand.handStart + n - 1);
      ShowPaiPicture(last.image, PaiPictureIndex(last.pai, t));
      SortHand(static_cast<Byte>(t), static_cast<Integer>(n - 1));
    }
  } else {
    SortHand(static_cast<Byte>(t), n);
  }
  for (Integer i = hand.handStart; i < hand.handStart + n; ++i) {
    plat::Image& p = f.MJ_Image(hand.mj(i).image);
    p.Move(p.Left(), p.Top(), g_paiWidth(t), g_paiHeight(t));
  }
}

void LayKouRowOpen(Integer t) {
  if (g_kouActNum(t) <= 0) return;
  KouRevealList list;
  Integer m = 0;
  // Mended: a 32nd code overran the list and ended the program; the list stops full.
  auto append = [&](Integer code) {
    if (code > 0 && m <= kLastListEntry) list(m++) = code;
  };
  for (Integer i = 0; i <= kLastKouEntry; ++i)
    append(g_kouPai(t, i));
  for (Integer i = 0; i <= kLastBonusRead; ++i)
    append(g_bonusPai(t, i));
  if (g_kouTotalNum(t) != 0) RevealKouPai(t, list, m);
  g_kouActNum(t) = 0;
}

void LayTableOpen() {
  LayOwnRowOpen();
  if (g_kouRule > 0) {
    KouRevealList list;
    for (Integer i = 0; i <= kLastKouEntry; ++i)
      list(i) = g_kouPai(0, i);
    if (g_kouTotalNum(0) != 0) RevealKouPai(0, list, g_kouTotalNum(0));
  }
  for (Integer t = 1; t <= 3; ++t) {
    LayRowOpen(t);
    LayKouRowOpen(t);
  }
}

}  // namespace

void ShowOtherHands(Byte seat, plat::Bounded<Integer, 0, 3>& words) {
  const Integer rel = RelativeSeat(seat);
  SetRevealedSizes();
  // The own seat's frames only say that its tiles are known already.
  if (rel == 0) return;
  FileWords(rel, words);
  if (g_revealLeft(1) == 0 && g_revealLeft(2) == 0 && g_revealLeft(3) == 0) LayTableOpen();
}
