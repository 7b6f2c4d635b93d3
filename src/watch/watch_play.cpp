// The spectator view's deal, draw, discard and claims.
#include "watch/watch_play.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "platform/bounded.h"
#include "platform/failure.h"
#include "play/river.h"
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

constexpr Integer kSlots = 146;
// The standing backs of the four seats' views.
constexpr std::array<Integer, 4> kStandingBack = {7, 43, 79, 115};
// g_seatTab8(s, 4..7) keeps a seat's single wild-tile kongs.
constexpr Integer kWildStack = 4;
constexpr Integer kStackEntries = 4;
// The face-up watched hand: tiles held when a discard is due, and the pause after the
// hand turns its backs up.
constexpr Integer kFullHand = 14;
constexpr Single kTurnDownPause = 0.8f;
// The centre display of a discard, once the snapshot has built the table.
constexpr double kCentreScale = 1.2;
constexpr Single kCentreSeconds = 1;
// What a discard leaves in its seat's size entry: the standing size, the opposite seat's a
// pixel wider than its row.
constexpr SeatTileSizes kAfterDiscard = {{{48, 78}, {35, 66}, {37, 50}, {35, 66}}};

bool IsPicture(Integer image) {
  return image >= 0 && image < kSlots;
}

void SetSeatTileSize(Integer rel, const SeatTileSizes& sizes) {
  const TileSize size = sizes[static_cast<std::size_t>(rel)];
  g_paiWidth(rel) = RoundToInteger(size.width * double{g_scaleX});
  g_paiHeight(rel) = RoundToInteger(size.height * double{g_scaleY});
}

bool TilesShown() {
  return Detail(0).tilesShown != 0;
}

// The watched hand's face of a tile; a code that is no tile keeps the back.
Integer WatchedFace(Integer code) {
  return IsSuitTile(code) ? PaiPictureIndex(code, 4) : kStandingBack[0];
}

// The head runs through the pictures in plain order, 145 followed by 0.
Integer TakeHead() {
  const Integer image = g_wallHead;
  g_wallHead = static_cast<Integer>(Mod(g_wallHead + 1, kSlots));
  return image;
}

// The tail runs pair by pair towards picture 0, the even picture of each pair first, with
// the spare pictures 144 and 145 between 1 and 142.
Integer TakeTail() {
  const Integer image = g_wallTail;
  if (Mod(g_wallTail, 2) != 0)
    g_wallTail = static_cast<Integer>(Mod(g_wallTail + 143, kSlots));
  else
    g_wallTail = static_cast<Integer>(Mod(g_wallTail + 1, kSlots));
  return image;
}

plat::Image& TakeInto(Integer rel, Integer slot, Integer image) {
  HandInfo& hand = custom(rel);
  hand.mj(slot).image = image;
  hand.mj(slot).typ = TYP_HAND;
  plat::Image& p = MainForm().MJ_Image(image);
  p.SetWidth(g_paiWidth(rel));
  p.SetHeight(g_paiHeight(rel));
  return p;
}

// The watched player's tile at slot s of his row, flush; apart adds half a tile.
void PlaceWatched(Integer slot, Integer image, bool apart) {
  const HandInfo& hand = custom(0);
  const double w = g_paiWidth(0);
  plat::Image& p = TakeInto(0, slot, image);
  ShowPaiPicture(image, TilesShown() ? WatchedFace(hand.mj(slot).pai) : kStandingBack[0]);
  p.Move(hand.handX + w * slot + (apart ? w / 2 : 0), hand.handY);
}

// A back of another seat at slot s, the left one's later tiles over the earlier ones.
void PlaceOther(Integer rel, Integer slot, Integer image) {
  plat::Image& p = TakeInto(rel, slot, image);
  ShowPaiPicture(image, kStandingBack[static_cast<std::size_t>(rel)]);
  const WatchSpot spot = WatchRowSpot(rel, slot);
  p.Move(spot.left, spot.top);
  if (rel == 1) p.ZOrder(0);
  if (rel == 3) p.ZOrder(1);
}

// The face-up hand that now owes a discard turns its backs up for a moment before the
// wild tile is known; nothing turns it face up again.
void TurnWatchedHandDown() {
  const HandInfo& hand = custom(0);
  const Integer held = static_cast<Integer>(hand.sum + g_kouTotalNum(0) - useInkou(0));
  const bool due = held == kFullHand || (held == kFullHand - 1 && hand.dealer == 0);
  if (!due || g_wildPai >= 0 || g_bSideReady == 0) return;
  for (Integer i = hand.handStart; i <= hand.handStart + hand.sum - 1; ++i)
    ShowPaiPicture(hand.mj(i).image, kStandingBack[0]);
  WaitSeconds(kTurnDownPause);
}

void WatchedTiles(Integer slot, Byte count, const plat::Bounded<Integer, 0, 3>& tiles) {
  HandInfo& hand = custom(0);
  if (count != 1) {
    // A deal takes the head whatever g_bFrontDraw says.
    for (Integer k = 0; k <= 3; ++k) {
      hand.mj(slot + k).pai = static_cast<Integer>(tiles(k) & 0xFF);
      PlaceWatched(static_cast<Integer>(slot + k), TakeHead(), false);
    }
    return;
  }
  // Once the wild tile is known the drawn tile stands apart, so the row closes up first.
  if (g_wildPai > 0) {
    const double w = g_paiWidth(0);
    for (Integer i = hand.handStart; i <= hand.handStart + hand.sum - 2; ++i)
      MainForm().MJ_Image(hand.mj(i).image).Move(hand.handX + w * i, hand.handY);
  }
  hand.mj(slot).pai = static_cast<Integer>(tiles(3) & 0xFF);
  if (g_bFrontDraw != 0)
    PlaceWatched(slot, TakeHead(), g_wildPai > 0);
  else
    PlaceWatched(slot, TakeTail(), true);
  if (TilesShown()) TurnWatchedHandDown();
}

void OtherTiles(Integer rel, Integer slot, Byte count) {
  if (count != 1 || g_bFrontDraw != 0) {
    for (Integer k = 0; k < count; ++k)
      PlaceOther(rel, static_cast<Integer>(slot + k), TakeHead());
  } else {
    PlaceOther(rel, slot, TakeTail());
  }
  // The left row now lies over the watched player's single wild tiles stacked beside it.
  if (rel == 1) {
    const Integer n = std::min<Integer>(custom(0).stackNum2, kStackEntries);
    for (Integer i = 0; i < n; ++i)
      MainForm().MJ_Image(g_seatTab8(0, kWildStack + i)).ZOrder(0);
  }
}

void MoPai(Byte seat, Byte count, const plat::Bounded<Integer, 0, 3>& tiles) {
  const Integer rel = RelativeSeat(seat);
  SetTileSizes(kStandingTiles);
  HandInfo& hand = custom(rel);
  const Integer slot = ToInteger(hand.handStart + hand.sum);
  // Tiles past the row's last slot are a frame out of step: the failure path, before any
  // picture moves.
  if (slot < 0 || slot + count - 1 > 30) plat::FailIndex(slot + count - 1, 0, 30);
  hand.sum = ToInteger(hand.sum + count);
  if (rel == 0)
    WatchedTiles(slot, count, tiles);
  else
    OtherTiles(rel, slot, count);
  g_bFrontDraw = TRUE16;
}

// The voice speaks characters with the dots' files and dots with the characters', in
// every dialect.
Integer VoiceSuit(Integer suit) {
  if (suit == SUIT_WAN) return SUIT_TONG;
  if (suit == SUIT_TONG) return SUIT_WAN;
  return suit;
}

void SayDiscard(Integer rel, Integer pai) {
  if (g_bSound == 0) return;
  const Integer suit = static_cast<Integer>(IntDiv(pai, 16) & 0xF);
  const Integer rank = static_cast<Integer>(pai & 0xF);
  const std::string file =
      VoiceFile(Detail(rel), std::to_string(VoiceSuit(suit)) + std::to_string(rank) + ".wav");
  if (!file.empty()) PlayWave(file, false);
  SetWaveVolume(3000);
}

// The concealed slot whose picture the discard takes: the last one, or in the face-up
// watched hand the highest one holding the tile (found says whether one did).
Integer DiscardSlot(Integer rel, Integer pai, bool& found) {
  const HandInfo& hand = custom(rel);
  const Integer last = static_cast<Integer>(hand.handStart + hand.sum - 1);
  found = false;
  if (rel != 0 || !TilesShown()) return last;
  for (Integer k = last; k >= hand.handStart; --k) {
    if (hand.mj(k).pai == pai) {
      found = true;
      return k;
    }
  }
  return last;
}

// Enlarged in the middle of the canvas for a second, with nothing else running.
void ShowInCentre(Integer rel, plat::Image& p) {
  const MainFormT& f = MainForm();
  const double w = kCentreScale * g_paiWidth(rel);
  const double h = kCentreScale * g_paiHeight(rel);
  const double canvasW = f.Pic1.Width() / plat::kTwipsPerPixel;
  const double canvasH = f.Pic1.Height() / plat::kTwipsPerPixel;
  p.Move((canvasW - w) / 2, (canvasH - h) / 2, w, h);
  p.ZOrder(rel == 0 || rel == 3 ? 1 : 0);
  WaitSeconds(kCentreSeconds);
}

// The face-up watched row closes over the discarded tile's slot k.
void CloseGap(Integer k) {
  HandInfo& hand = custom(0);
  const Integer w = RoundToInteger(kStandingTiles[0].width * double{g_scaleX});
  for (Integer i = k; i <= hand.handStart + hand.sum - 2; ++i) {
    hand.mj(i) = hand.mj(i + 1);
    MainForm().MJ_Image(hand.mj(i).image).Move(hand.handX + i * w, hand.handY);
  }
}

void LayDiscard(Integer rel, Integer pai) {
  HandInfo& hand = custom(rel);
  SetSeatTileSize(rel, kRiverTiles);
  bool found = false;
  const Integer k = DiscardSlot(rel, pai, found);
  // Mended: an empty row, or a slot without a picture (a frame out of step), moved a meld
  // tile into the river and left the row at -1 tiles; the discard is kept without a
  // picture, so a claim of it moves none.
  const Integer image = hand.sum > 0 ? hand.mj(k).image : static_cast<Integer>(-1);
  if (!IsPicture(image)) {
    g_curPaiImage = -1;
    SetSeatTileSize(rel, kAfterDiscard);
    return;
  }
  g_curPaiImage = image;
  plat::Image& p = MainForm().MJ_Image(image);
  // Mended: a code that is no tile showed another tile's face; the tile keeps its back.
  if (IsSuitTile(pai)) ShowPaiPicture(image, PaiPictureIndex(pai, rel));
  if (g_bSideReady != 0) ShowInCentre(rel, p);
  LayRiverTile(rel, image);
  if (found) CloseGap(k);
  SetSeatTileSize(rel, kAfterDiscard);
  hand.sum = ToInteger(hand.sum - 1);
}

}  // namespace

// The side rows run down (left) or up (right) by half a tile, leaning 5 pixels a tile.
WatchSpot WatchRowSpot(Integer rel, Integer slot) {
  if (rel < 0 || rel > 3) plat::FailIndex(rel, 0, 3);
  const HandInfo& hand = custom(rel);
  const double sx = g_scaleX;
  const double w = RoundToInteger(kStandingTiles[static_cast<std::size_t>(rel)].width * sx);
  switch (rel) {
    case 0:
      return {hand.handX + w * slot, double(hand.handY)};
    case 1:
      return {hand.handX - 5 * sx * slot, hand.handY + w / 2 * slot};
    case 2:
      return {hand.handX - w * slot, double(hand.handY)};
    default:
      return {hand.handX - 5 * sx * (slot + 1), hand.handY - w / 2 * (slot + 1)};
  }
}

void WatchMoPai(Byte seat, Byte count, plat::Bounded<Integer, 0, 3>& tiles) {
  try {
    MoPai(seat, count, tiles);
  } catch (const plat::RuntimeFailure& failure) {
    RestoreHallAndFail(std::string("WatchMoPai: ") + failure.what());
  }
}

// Past the tile code and the seat a failing step is skipped and the next one runs.
void WatchDiscard(Byte seat, Integer pai, Integer) {
  g_curPai = pai;
  const Integer rel = RelativeSeat(seat);
  SkipOnFailure([&] { SayDiscard(rel, pai); });
  g_lastSeat = static_cast<Byte>(rel);
  SkipOnFailure([&] { LayDiscard(rel, pai); });
  // The face-up wall tile lies over the rivers of the table around it.
  SkipOnFailure([] { MainForm().MJ_Image(g_wildWallImage).ZOrder(0); });
}
