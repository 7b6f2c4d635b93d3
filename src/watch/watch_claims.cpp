// The watched table's claims, kongs and wins: another seat's bubble, word and voice once
// the table is built, the claimed discard taken back out of its river, the meld's records
// and pictures, the single-tile kongs stacked above the row, the winner on the score
// window, and the side rows restacked after every operation.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/bounded.h"
#include "platform/failure.h"
#include "play/action_bubble.h"
#include "results/result_forms.h"
#include "services/codes.h"
#include "services/hall_window.h"
#include "services/helpers.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "services/tile_sizes.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "watch/watch_melds.h"
#include "watch/watch_play.h"

namespace {

using Tiles = plat::Bounded<Integer, 0, 2>;

constexpr Single kBubbleSeconds = 2;
constexpr Integer kRedDragon = 0x15;
// g_seatTab8(s, 0..3) keeps a seat's single red dragons, (s, 4..7) its wild tiles.
constexpr Integer kWildStack = 4;
constexpr Integer kStackEntries = 4;
// A kong's fourth tile and each further single tile rise by this many design pixels; the
// side seats' meld tiles overlap by 17 and lean 5 a tile.
constexpr double kRise = 18;
constexpr double kSideOverlap = 17;
constexpr double kLean = 5;
constexpr plat::Colour kGreen = plat::RgbColour(0, 255, 0);
constexpr plat::Colour kRed = plat::RgbColour(255, 0, 0);

Integer Suit(Integer code) {
  return static_cast<Integer>(IntDiv(code, 16) & 0xF);
}
Integer Rank(Integer code) {
  return static_cast<Integer>(code & 0xF);
}
bool IsRedDragon(Integer code) {
  return Suit(code) == SUIT_FENG && Rank(code) == 5;
}

bool TilesShown() {
  return Detail(0).tilesShown != 0;
}

plat::Image& Pic(Integer image) {
  return MainForm().MJ_Image(image);
}

// A picture of -1 is a tile without one (a discard from an empty row): nothing to move.
plat::Image* PicOrNone(Integer image) {
  return image == -1 ? nullptr : &Pic(image);
}

// A tile's face in seat rel's view; a code that is no tile keeps the picture it has.
void ShowFace(Integer image, Integer rel, Integer code) {
  if (IsSuitTile(code)) ShowPaiPicture(image, PaiPictureIndex(code, rel));
}
void ShowLyingBack(Integer image, Integer rel) {
  ShowPaiPicture(image, static_cast<Integer>(36 * rel + 8));
}

// ---- the bubble

// The word (g_wordGif entry) and the voice ending of each claim.
struct Word {
  long gif;
  const char* voice;
};

std::optional<Word> WordOf(Integer op, Integer laidOut) {
  switch (op) {
    case OP_CHI:
      return Word{0, "01.wav"};
    case OP_PENG:
      return Word{1, "02.wav"};
    case OP_GANG:
      return Word{2, "03.wav"};
    case OP_ANGANG:
      return Word{3, "03.wav"};
    case OP_BUGANG:
      if (IsRedDragon(laidOut)) return Word{4, "04.wav"};
      if (laidOut == g_wildPai) return Word{5, "05.wav"};
      return Word{6, "03.wav"};
    case OP_HU:
      return Word{7, "09.wav"};
    default:
      return std::nullopt;
  }
}

// The bubble beside the acting seat with the claim's word over it, and the actor's voice;
// the whole table waits two seconds with it up. A code that names no claim shows nothing.
void ShowClaimBubble(Integer op, Integer rel, Integer laidOut) {
  const std::optional<Word> word = WordOf(op, laidOut);
  if (!word) return;
  MainFormT& f = MainForm();
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  plat::Image& bubble = f.Speak(rel - 1);
  if (rel == 2) {
    const plat::Image& tou = f.Tou(2);
    bubble.SetTop(tou.Top() + 0.8 * tou.Height());
    bubble.SetLeft(tou.Left() + 0.8 * tou.Width());
  } else {
    bubble.SetTop(280 * sy);
    bubble.SetLeft((rel == 1 ? 8 : 936) * sx);
  }
  // The word first: its width decides where the bubble stands.
  LoadGifResource(GifId(g_wordGif(word->gif)), "GIF", f.Words);
  f.Words.SetTop(bubble.Top() + 0.24 * bubble.Height());
  f.Words.SetLeft(bubble.Left() + 0.17 * bubble.Width());
  KeepClaimWordInCanvas(bubble);
  bubble.SetVisible(true);
  f.Words.SetVisible(true);
  bubble.ZOrder(0);
  f.Words.ZOrder(0);
  if (g_bSound != 0) {
    const std::string file = VoiceFile(Detail(rel), word->voice);
    if (!file.empty()) PlayWave(file, false);
    SetWaveVolume(3000);
  }
  WaitSeconds(kBubbleSeconds);
  bubble.SetVisible(false);
  f.Words.SetVisible(false);
}

// ---- melds

// The discarder's next discard goes where the claimed one lay.
void TakeBack() {
  if (g_lastSeat > 3) plat::FailIndex(g_lastSeat, 0, 3);
  HandInfo& river = custom(g_lastSeat);
  river.riverX = g_riverSaveX;
  river.riverY = g_riverSaveY;
  // Mended: a claim with no right-seat tile listed took the count below 0, and the next
  // right-seat tile was listed outside the list.
  if (g_lastSeat == 3 && g_rightRiverNum > 0) g_rightRiverNum = ToInteger(g_rightRiverNum - 1);
}

// Where meld slot k of seat rel lies: the own melds side by side overlapping by 2, the
// side seats' down (left) or up (right) the table.
WatchSpot MeldSpot(Integer rel, Integer k) {
  const HandInfo& hand = custom(rel);
  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const double w = g_paiWidth(rel);
  const double h = g_paiHeight(rel);
  switch (rel) {
    case 0:
      return {hand.handX + k * (w - 2 * sx), double(hand.handY)};
    case 1:
      return {hand.handX - kLean * k * sx, hand.handY + k * (h - kSideOverlap * sy)};
    case 2:
      return {hand.handX - k * w, double(hand.handY)};
    default:
      return {hand.handX - kLean * k * sx - 10 * sx, hand.handY - k * (h - kSideOverlap * sy)};
  }
}

// A row holding fewer tiles than the operation takes is a frame out of step: the failure
// path, before any record moves (the row's count would fall below 0 and a meld tile would
// be taken for a concealed one).
void NeedTiles(const HandInfo& hand, Integer n) {
  if (hand.sum < n) throw plat::RuntimeFailure("the row holds fewer tiles than the claim takes");
}

void Size(plat::Image& p, Integer rel) {
  p.SetHeight(g_paiHeight(rel));
  p.SetWidth(g_paiWidth(rel));
}

// A chow or a pong of the last discard.
void ClaimMeld(Integer op, Integer rel, const Tiles& tiles) {
  HandInfo& hand = custom(rel);
  NeedTiles(hand, 2);
  TakeBack();
  const Integer hS = hand.handStart;
  const Integer mE = hand.meldEnd;
  const Integer s = hand.sum;
  if (rel == 0 && TilesShown()) {
    if (op == OP_CHI)
      WatchChiPai(static_cast<Byte>(tiles(0) & 0xFF), static_cast<Byte>(tiles(1) & 0xFF));
    else
      WatchPengPai(static_cast<Byte>(tiles(0) & 0xFF));
  } else {
    hand.mj(mE - 2) = hand.mj(hS);
    hand.mj(mE - 1) = hand.mj(hS + 1);
    hand.mj(mE).image = g_curPaiImage;
    // A chow's slots are written as a pong's are, with their own kind.
    for (Integer k = 0; k <= 2; ++k) {
      PaiInfo& slot = hand.mj(mE - 2 + k);
      slot.typ = op == OP_PENG ? TYP_PENG : TYP_CHI;
      slot.pai = tiles(k);
    }
    hand.mj(hS + s) = hand.mj(hS + 2);
  }
  hand.sum = ToInteger(hand.sum - 2);
  hand.handStart = ToInteger(hand.handStart + 3);
  for (Integer k = static_cast<Integer>(mE - 2); k <= mE; ++k) {
    const Integer image = hand.mj(k).image;
    plat::Image* p = PicOrNone(image);
    if (!p) continue;
    Size(*p, rel);
    const WatchSpot spot = MeldSpot(rel, k);
    p->Move(spot.left, spot.top);
    ShowFace(image, rel, tiles(k - (mE - 2)));
    if (rel == 0 || rel == 1) p->ZOrder(0);
    if (rel == 3) p->ZOrder(1);
  }
  // The tile moved to the end of another seat's row stands where a draw puts that slot;
  // the watched row is left as it stands.
  if (rel != 0) {
    const Integer j = static_cast<Integer>(hand.handStart + hand.sum - 1);
    if (plat::Image* p = PicOrNone(hand.mj(j).image)) {
      const WatchSpot spot = WatchRowSpot(rel, j);
      p->Move(spot.left, spot.top);
    }
  }
  hand.meldEnd = ToInteger(hand.meldEnd + 3);
}

// A kong of the last discard (the fourth tile is the discard) or a concealed kong (the
// fourth is the seat's last concealed tile): three in the meld's slots, the fourth lying
// on the middle one. Another seat's concealed kong shows lying backs.
void Kong(Integer op, Integer rel, const Tiles& tiles) {
  HandInfo& hand = custom(rel);
  NeedTiles(hand, op == OP_ANGANG ? 4 : 3);
  g_bFrontDraw = 0;
  if (op == OP_GANG) TakeBack();
  const Integer hS = hand.handStart;
  const Integer mE = hand.meldEnd;
  const Integer s = hand.sum;
  if (rel == 0 && TilesShown()) {
    if (op == OP_GANG)
      WatchGangPai(static_cast<Byte>(tiles(0) & 0xFF));
    else
      WatchAnGang(static_cast<Byte>(tiles(0) & 0xFF));
  } else {
    hand.mj(mE) = hand.mj(hS);
    hand.mj(mE - 1) = hand.mj(hS + 1);
    hand.mj(mE - 2) = hand.mj(hS + 2);
    if (op == OP_ANGANG) g_curPaiImage = hand.mj(hS + s - 1).image;
  }
  plat::Image* fourth = PicOrNone(g_curPaiImage);
  if (fourth) fourth->ZOrder(0);
  hand.sum = ToInteger(hand.sum - 3);
  hand.handStart = ToInteger(hand.handStart + 3);
  for (Integer k = static_cast<Integer>(mE - 2); k <= mE; ++k) {
    if (plat::Image* p = PicOrNone(hand.mj(k).image)) Size(*p, rel);
  }
  if (fourth) Size(*fourth, rel);

  const bool backs = op == OP_ANGANG && rel != 0;
  auto showTile = [&](Integer image, Integer code) {
    if (backs)
      ShowLyingBack(image, rel);
    else
      ShowFace(image, rel, code);
  };
  for (Integer k = static_cast<Integer>(mE - 2); k <= mE; ++k) {
    const Integer image = hand.mj(k).image;
    plat::Image* p = PicOrNone(image);
    if (!p) continue;
    const WatchSpot spot = MeldSpot(rel, k);
    p->Move(spot.left, spot.top);
    if (rel == 1) p->ZOrder(0);
    if (rel == 3) p->ZOrder(1);
    showTile(image, rel == 0 ? tiles(2) : tiles(k - (mE - 2)));
  }
  if (fourth) {
    const double sy = g_scaleY;
    const plat::Image& mid = Pic(hand.mj(mE - 1).image);
    switch (rel) {
      case 0:
        fourth->Move(mid.Left(), hand.handY - kRise * sy);
        break;
      case 2:
        fourth->Move(hand.handX - (mE - 1) * static_cast<double>(g_paiWidth(2)),
                     hand.handY - kRise * sy);
        break;
      default:
        fourth->Move(mid.Left(), mid.Top() - kRise * sy);
        fourth->ZOrder(0);
        break;
    }
    showTile(g_curPaiImage, tiles(2));
  }
  if (op == OP_ANGANG) hand.sum = ToInteger(hand.sum - 1);
  hand.meldEnd = ToInteger(hand.meldEnd + 3);
}

// Slot i of the seat's pong of code: one slot of each meld made, 2, 5, 8, ...; -1 for none.
// Mended: the search stopped at meldEnd - 5, which missed the latest meld (the watched
// player's only pong, after one, at slots 1..3), so his added tile stayed in his row.
Integer FindPong(const HandInfo& hand, Integer code) {
  for (Integer i = 2; i <= hand.meldEnd - 4; i = static_cast<Integer>(i + 3)) {
    if (hand.mj(i).pai == code && hand.mj(i).typ == TYP_PENG) return i;
  }
  return -1;
}

// One tile laid out on its own: a red dragon or the wild tile, stacked at the row's start,
// or a fourth tile added on top of the seat's pong.
void SingleKong(Integer rel, const Tiles& tiles) {
  HandInfo& hand = custom(rel);
  NeedTiles(hand, 1);
  g_bFrontDraw = 0;
  const Integer code = tiles(2);
  const Integer slot = static_cast<Integer>(hand.meldEnd - 2);
  if (rel == 0 && TilesShown())
    WatchBuGang(static_cast<Byte>(code & 0xFF));
  else
    hand.mj(slot) = hand.mj(hand.handStart + hand.sum - 1);
  const Integer image = hand.mj(slot).image;
  plat::Image& x = Pic(image);
  x.ZOrder(0);
  Size(x, rel);
  hand.sum = ToInteger(hand.sum - 1);
  // Only the seat's first red dragon is kept in slot 0.
  if (code == kRedDragon && hand.stackNum1 == 0) hand.mj(0) = hand.mj(slot);

  const double sx = g_scaleX;
  const double sy = g_scaleY;
  const double hx = hand.handX;
  const double hy = hand.handY;
  const double w = g_paiWidth(rel);
  const double h = g_paiHeight(rel);
  const bool red = IsRedDragon(code);
  if (red || code == g_wildPai) {
    const Integer n = red ? hand.stackNum1 : hand.stackNum2;
    const double up = kRise * n * sy;
    switch (rel) {
      case 0:
        // The 2 is a plain pixel, kept unscaled at both scales.
        x.Move(red ? hx : hx + w - 2, hy - up);
        break;
      case 1:
        x.Move(red ? hx : hx - kLean * sx, red ? hy - up : hy + h - kSideOverlap * sy - up);
        break;
      case 2:
        x.Move(red ? hx : hx - w, hy - up);
        break;
      default:
        // So is the 17 of the right seat's wild tile.
        x.Move(red ? hx - 10 * sx : hx - 15 * sx, red ? hy - up : hy - (h - kSideOverlap) - up);
        break;
    }
    // Mended: a fifth of a kind was written past the seat's four entries (over the first
    // wild tile, or outside the table); it is placed and counted, and not kept.
    if (rel != 2 && n < kStackEntries)
      g_seatTab8(rel, red ? n : static_cast<Integer>(kWildStack + n)) = image;
    if (red)
      hand.stackNum1 = ToInteger(hand.stackNum1 + 1);
    else
      hand.stackNum2 = ToInteger(hand.stackNum2 + 1);
    ShowFace(image, rel, code);
    if (rel == 1) x.ZOrder(1);
    if (rel == 3) x.ZOrder(0);
    return;
  }
  const Integer i = FindPong(hand, code);
  if (i < 0) return;
  const Integer next = static_cast<Integer>(i + 1);
  switch (rel) {
    case 0:
      x.Move(hx + next * (w - 2 * sx), hy - kRise * sy);
      break;
    case 1:
      x.Move(hx - kLean * next * sx, hy + next * (h - kSideOverlap * sy) - kSideOverlap * sy);
      break;
    case 2:
      x.Move(hx - next * w, hy - kRise * sy);
      break;
    default:
      x.Move(Pic(hand.mj(next).image).Left(),
             hy - next * (h - kSideOverlap * sy) - kSideOverlap * sy);
      break;
  }
  ShowFace(image, rel, code);
}

// ---- the win and the closing re-stack

// The first win of the hand colours the four names green and the winner's red.
void MarkWinner(Integer rel) {
  if (g_huSeat >= 0) return;
  Score& score = plat::TheForm<Score>();
  for (int i = 0; i <= 3; ++i)
    score.ID(i).SetForeColor(kGreen);
  g_huSeat = rel;
  score.ID(rel).SetForeColor(kRed);
}

// Each later tile of the left row over the one before, of the right row under it; after a
// single tile laid out, that seat's single tiles go back over or under the row.
void Restack(Integer op, Integer rel) {
  if (rel != 1 && rel != 3) return;
  HandInfo& hand = custom(rel);
  const Integer first = hand.handStart;
  const Integer last = static_cast<Integer>(hand.handStart + hand.sum - 1);
  for (Integer i = first; i <= last; ++i)
    Pic(hand.mj(i).image).SetVisible(false);
  for (Integer i = first; i <= last; ++i) {
    plat::Image& p = Pic(hand.mj(i).image);
    p.SetVisible(true);
    p.ZOrder(rel == 1 ? 0 : 1);
  }
  if (op != OP_BUGANG) return;
  // The re-fronting stops at the four entries each kind keeps.
  const Integer reds = std::min<Integer>(hand.stackNum1, kStackEntries);
  const Integer wilds = std::min<Integer>(hand.stackNum2, kStackEntries);
  if (rel == 1) {
    if (hand.mj(1).image >= 0) Pic(hand.mj(1).image).ZOrder(1);
    for (Integer k = 1; k < wilds; ++k)
      Pic(g_seatTab8(1, kWildStack + k)).ZOrder(0);
    if (hand.mj(0).image >= 0) {
      for (Integer k = 0; k < reds; ++k)
        Pic(g_seatTab8(1, k)).ZOrder(1);
      for (Integer k = wilds; k < reds; ++k)
        Pic(g_seatTab8(1, k)).ZOrder(0);
    }
    return;
  }
  for (Integer k = 0; k < wilds; ++k)
    Pic(g_seatTab8(3, kWildStack + k)).ZOrder(0);
  for (Integer k = 0; k < reds; ++k)
    Pic(g_seatTab8(3, k)).ZOrder(0);
}

void Operate(Integer op, Byte seat, const Tiles& tiles) {
  SetTileSizes(kWatchedMelds);
  const Integer rel = RelativeSeat(seat);
  // The watched player's own claims pass without a word, as do all before the snapshot.
  if (rel != 0 && g_bSideReady != 0) ShowClaimBubble(op, rel, tiles(2));
  switch (op) {
    case OP_CHI:
    case OP_PENG:
      ClaimMeld(op, rel, tiles);
      break;
    case OP_GANG:
    case OP_ANGANG:
      Kong(op, rel, tiles);
      break;
    case OP_BUGANG:
      SingleKong(rel, tiles);
      break;
    case OP_HU:
      MarkWinner(rel);
      break;
    default:
      break;
  }
  Restack(op, rel);
}

}  // namespace

void WatchOperation(Integer op, Byte seat, plat::Bounded<Integer, 0, 2>& tiles) {
  try {
    Operate(op, seat, tiles);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("WatchOperation: ") + failure.what());
  }
}
