// The announced operation: the steps every operation takes (sizes, the own kou entries,
// the bubble, word and voice of another seat), the chow and pong arm, the choice of the
// other arms, and the restacking of the side rows that closes every call.
#include "apply/apply_operation.h"

#include <array>
#include <string>

#include "apply/operation_arms.h"
#include "platform/failure.h"
#include "play/action_bubble.h"
#include "play/claim_requests.h"
#include "play/own_melds.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"

namespace {

using Codes = std::array<Integer, 3>;
using Tiles = plat::Bounded<Integer, 0, 2>;

// The action word (index into g_wordGif) and the voice of each operation with a word.
struct Action {
  Integer op;
  long word;
  const char* voice;
};
constexpr std::array<Action, 6> kActions = {{{OP_CHI, 0, "a1.wav"},
                                             {OP_PENG, 1, "a2.wav"},
                                             {OP_GANG, 2, "a3.wav"},
                                             {OP_ANGANG, 3, "a3.wav"},
                                             {OP_BUGANG, 6, "a3.wav"},
                                             {OP_HU, 7, "a9.wav"}}};

// Side seats' meld tiles step 17 design pixels less than their height down (left) or up
// (right) the table, 5 inwards; the tile moved to the row's end stands 0.65 of a width
// further.
constexpr double kSideMeldRise = 17;
constexpr double kSideMeldDrift = 5;
constexpr double kRowEndStep = 0.65;
constexpr double kOppositeRowEnd = 1.3;

void SetMeldSizes() {
  // Every meld position of the operation uses these, and they stay the table's sizes
  // until a later procedure writes its own.
  SetTileSizes(kLaidTiles);
}

// Whichever seat chowed, the own record's next meld entries are prepared for chipai; the
// chow request already wrote them when both partners came from the hand.
void PrepareOwnChow(const Tiles& tiles, Integer split) {
  HandInfo& own = custom(0);
  const Integer m = own.meldEnd;
  if (split == 1) {
    own.mj(m - 2) = PaiInfo{TYP_CHI, tiles(0), own.mj(g_chiList(0)).image};
    own.mj(m - 1) = PaiInfo{TYP_CHI, g_curPai, g_curPaiImage};
  } else if (split == 0) {
    own.mj(m - 2) = PaiInfo{TYP_CHI, g_curPai, g_curPaiImage};
  }
}

// The lowest own kou entry of code still free for a meld; -1 when none is.
int FirstFreeKou(Integer code) {
  for (int i = 0; i <= 20; ++i) {
    if (g_kouPai(0, i) == code && g_kouFree(i)) return i;
  }
  return -1;
}

// The own kou tiles the operation used, from the split as received: a chow's partners
// from the kou row one by one, a pong's as many as it took, and every entry of the tile
// for a kong or a win.
void MarkOwnKouEntries(Integer op, const Tiles& tiles, Integer split) {
  const int v = 2 - split;
  auto use = [](int i) {
    if (i >= 0) g_kouFree(i) = false;
  };
  if (op == OP_CHI) {
    if (v == 1) {
      use(FirstFreeKou(tiles(1)));
    } else if (v == 2) {
      use(FirstFreeKou(tiles(0)));
      use(FirstFreeKou(tiles(1)));
    }
  } else if (op == OP_PENG) {
    for (int i = 0, left = v; i <= 20 && left > 0; ++i) {
      if (g_kouPai(0, i) == tiles(0) && g_kouFree(i)) {
        g_kouFree(i) = false;
        --left;
      }
    }
  } else {
    for (int i = 0; i <= 20; ++i) {
      if (g_kouPai(0, i) == tiles(0)) g_kouFree(i) = false;
    }
  }
}

// The bubble beside the acting seat with the action word over it.
void PlaceBubble(Integer rel) {
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  plat::Image& bubble = f.Speak(rel - 1);
  if (rel == 2) {
    const plat::Image& tou = f.Tou(2);
    bubble.SetTop(tou.Top() + 0.8 * tou.Height() + 65 * sy);
    // The vertical factor, which always equals the horizontal one.
    bubble.SetLeft(tou.Left() + 0.8 * tou.Width() - 60 * sy);
  } else {
    bubble.SetTop(280 * sy);
    bubble.SetLeft((rel == 1 ? 8 : 936) * sx);
  }
  f.Words.SetTop(bubble.Top() + 0.24 * bubble.Height());
  f.Words.SetLeft(bubble.Left() + 0.17 * bubble.Width());
  bubble.SetVisible(true);
  f.Words.SetVisible(true);
  bubble.ZOrder(0);
  f.Words.ZOrder(0);
}

// Another seat's bubble, word and voice. Placing the bubble may fail to the caller; each
// later statement that fails is skipped.
void ShowAction(Integer op, Integer rel) {
  MainFormT& f = MainForm();
  if (op > OP_PASS) PlaceBubble(rel);
  const Action* action = nullptr;
  for (const Action& a : kActions) {
    if (a.op == op) action = &a;
  }
  std::string voice;
  SkipOnFailure([&] {
    if (action) LoadGifResource(GifId(g_wordGif(action->word)), "GIF", f.Words);
  });
  // The word's width is known once it is loaded.
  if (op > OP_PASS) SkipOnFailure([&] { KeepClaimWordInCanvas(f.Speak(rel - 1)); });
  SkipOnFailure([&] {
    if (g_bSound != 0 && action) voice = VoiceFile(Detail(rel), action->voice);
  });
  // A pass plays the empty name: the sound playing stops and nothing follows.
  SkipOnFailure([&] {
    if (g_bSound != 0) PlayWave(voice, false);
  });
  SkipOnFailure([&] {
    g_bSpeakShow = TRUE16;
    g_speakTicks = 0;
    g_speakIndex = static_cast<Integer>(rel - 1);
  });
  for (int i = 1; i <= 3; ++i) {
    if (i != rel) SkipOnFailure([&] { f.Speak(i - 1).SetVisible(false); });
  }
}

// Another seat's chow or pong: the meld's entries below the row from slot meldEnd - 2, one
// for each partner from the hand and one for the claimed tile; the row closes up and its
// first remaining tile moves to its end, apart like a drawn tile, since a discard is due.
void LayOtherMeld(Integer op, Integer rel, const Tiles& tiles, Codes rank, const Codes& suit,
                  Integer split) {
  HandInfo& hand = custom(rel);
  const Integer mE = hand.meldEnd;
  const Integer hS = hand.handStart;
  useInkou(rel) = ToInteger(useInkou(rel) + 2 - split);
  if (split == 1)
    rank[1] = rank[2];
  else if (split == 0)
    rank[0] = rank[2];

  for (int k = 0; k < split; ++k)
    hand.mj(mE - 2 + k) = hand.mj(hS + k);
  hand.mj(mE - 2 + split).image = g_curPaiImage;
  Codes codes{};
  if (op == OP_PENG)
    codes = {tiles(0), tiles(0), tiles(0)};
  else if (split == 2)
    codes = {tiles(1), tiles(0), tiles(2)};
  else if (split == 1)
    codes = {tiles(0), tiles(2), 0};
  else
    codes = {tiles(2), 0, 0};
  for (int k = 0; k <= split; ++k) {
    PaiInfo& entry = hand.mj(mE - 2 + k);
    entry.typ = op == OP_CHI ? TYP_CHI : TYP_PENG;
    entry.pai = codes[static_cast<std::size_t>(k)];
  }

  hand.mj(hS + hand.sum) = hand.mj(hS + split);
  hand.sum = ToInteger(hand.sum - split);
  hand.handStart = ToInteger(hand.handStart + split + 1);

  MainFormT& f = MainForm();
  const double hx = hand.handX;
  const double hy = hand.handY;
  const double w = g_paiWidth(rel);
  const double h = g_paiHeight(rel);
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const Byte suitIndex = BitIndex(static_cast<Byte>(suit[2]));
  for (int k = 2; k >= 2 - split; --k) {
    const int j = mE - k;
    const Integer image = hand.mj(j).image;
    ShowPaiPicture(image, static_cast<Integer>(36 * rel + 9 * suitIndex +
                                               rank[static_cast<std::size_t>(2 - k)] - 1));
    plat::Image& p = f.MJ_Image(image);
    switch (rel) {
      case 1:
        p.Move(hx - kSideMeldDrift * sx * j, hy + (h - kSideMeldRise * sy) * j, w, h);
        p.ZOrder(0);
        break;
      case 2:
        p.Move(hx - w * j, hy, w, h);
        break;
      default:
        p.Move(hx - kSideMeldDrift * sx * j - 10 * sx, hy - (h - kSideMeldRise * sy) * j, w, h);
        p.ZOrder(1);
        break;
    }
  }
  hand.meldEnd = ToInteger(hand.meldEnd + split + 1);

  if (hand.sum <= 0) return;
  const int last = hand.handStart + hand.sum - 1;
  plat::Image& p = f.MJ_Image(hand.mj(last).image);
  const plat::Image& q = f.MJ_Image(hand.mj(last - 1).image);
  switch (rel) {
    case 1:
      p.Move(q.Left() - kSideMeldDrift * sx, q.Top() + kRowEndStep * g_paiWidth(1));
      break;
    case 2:
      p.SetLeft(hx - g_paiWidth(2) * (last + kOppositeRowEnd));
      break;
    default:
      p.Move(q.Left() - kSideMeldDrift * sx, q.Top() - kRowEndStep * g_paiWidth(3));
      break;
  }
}

void ApplyChowPong(Integer op, Integer rel, Tiles& tiles, const Codes& rank, const Codes& suit,
                   Integer& split) {
  if (split < 0) split = 0;
  if (split > 2) split = 2;
  if (rel != 0) {
    LayOtherMeld(op, rel, tiles, rank, suit, split);
    return;
  }
  if (op == OP_CHI)
    chipai(g_chiList(0), g_chiList(1), tiles, split);
  else
    PengPai(tiles, split);
  HandInfo& own = custom(0);
  own.sum = ToInteger(own.sum - split);
  if (split != 0) own.handStart = ToInteger(own.handStart + split + 1);
  own.meldEnd = ToInteger(own.meldEnd + split + 1);
}

// Each later tile of the left row lies above the one before it, each later one of the
// right row below it.
void RestackSideRow(Integer rel) {
  if (rel != 1 && rel != 3) return;
  const HandInfo& hand = custom(rel);
  for (int i = hand.handStart; i <= hand.handStart + hand.sum - 1; ++i)
    MainForm().MJ_Image(hand.mj(i).image).ZOrder(rel == 1 ? 0 : 1);
}

}  // namespace

void ApplyOperation(Integer op, Byte seat, Tiles& tiles, Integer& split) {
  SetMeldSizes();
  if (op == OP_CHI) PrepareOwnChow(tiles, split);
  const Integer rel = RelativeSeat(seat);
  if (rel == 0) MarkOwnKouEntries(op, tiles, split);
  Codes rank{}, suit{};
  for (int k = 0; k <= 2; ++k) {
    rank[static_cast<std::size_t>(k)] = static_cast<Integer>(tiles(k) & 15);
    suit[static_cast<std::size_t>(k)] = static_cast<Integer>((tiles(k) / 16) & 15);
  }
  if (rel > 0) ShowAction(op, rel);

  try {
    // Mended: an own claim granted after a snapshot found none of the entries its request
    // had written and ended the program at the first partner's missing picture; they are
    // written again from the table as it stands.
    if (rel == 0) PrepareOwnClaim(op, tiles, split);
    switch (op) {
      case OP_CHI:
      case OP_PENG:
        ApplyChowPong(op, rel, tiles, rank, suit, split);
        break;
      case OP_GANG:
      case OP_ANGANG:
        ApplyGangArm(op, rel, tiles, split);
        break;
      case OP_BUGANG:
        ApplyBuGangArm(rel, tiles, split);
        break;
      case OP_HU:
        ApplyWinArm(rel);
        break;
      default:
        break;
    }
    RestackSideRow(rel);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("ApplyOperation: ") + failure.what());
  }
}
