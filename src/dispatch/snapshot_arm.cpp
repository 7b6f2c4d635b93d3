// The running table sent to a joining or reconnecting client (instruction 40): four frames,
// one per seat, each laying that seat's single red-dragon and wild tiles, its melds and its
// concealed tiles; the fourth completes the table with the wild tile, the wall from the new
// head to the tail, the face-up wall tile and the discard rows, and sets a player's rebuilt
// hand running. Every tile takes the next picture from the wall head on (SnapshotSlot),
// counted in g_sideLayCount.
#include <array>

#include "dispatch/arms.h"
#include "platform/bounded.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/tile_sizes.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "table/tile_sort.h"
#include "ui/toolbar.h"
#include "watch/watch_rivers.h"

namespace {

constexpr Integer kSlots = 146;
constexpr Integer kSnapshotFrames = 4;
// 24 tile words from byte 16: a kind in the high nibble of the first byte, the code in the
// second. Any kind but these two is no tile.
constexpr int kTileWords = 24;
constexpr Byte kExposedKind = 0x20;
constexpr Byte kConcealedKind = 0x10;
constexpr Integer kRedDragon = 0x15;
constexpr Integer kSinglesOfAKind = 4;
// The single tiles stand stacked upward by this many plain pixels; a kong's fourth tile
// lies this much higher on its middle tile, and a side seat's meld tiles overlap by it.
constexpr double kStackStep = 18;
constexpr double kKongRaise = 17;
constexpr double kSideDrift = 5;
constexpr double kMeldOverlap = 2;
// A wall side of 36 slots; the spare pictures 144 and 145 lie on no side.
constexpr Integer kSideSlots = 36;
constexpr Integer kLaidSides = 4;
constexpr Integer kFirstSpare = 144;
constexpr Integer kFirstRowSlot = 4;  // handStart before any meld
constexpr Integer kFullHand = 13;

using Concealed = plat::Bounded<Integer, 0, 13>;

constexpr std::array<Integer, 4> kStandingBack = {7, 43, 79, 115};
constexpr std::array<Integer, 4> kLyingBack = {8, 44, 80, 116};

// The next picture of the snapshot; a head outside the wall gives a slot outside the
// pictures, and the fault path.
Integer NextSlot() {
  return SnapshotSlot(g_sideLayCount);
}
void SlotUsed() {
  g_sideLayCount = ToInteger(g_sideLayCount + 1);
}

// Slots count round the ring in both directions.
Integer Wrap(Long slot) {
  return static_cast<Integer>(((slot % kSlots) + kSlots) % kSlots);
}

plat::Image& Pic(Integer slot) {
  return MainForm().MJ_Image(slot);
}

struct Lists {
  TileList exposed;
  int exposedNum = 0;
  Concealed concealed;
  int concealedNum = 0;
};

// Only the kind's high nibble counts; more than 14 concealed words is outside the model.
Lists ReadTileWords() {
  Lists l;
  for (int i = 0; i < kTileWords; ++i) {
    const Byte kind = Msg(kBodyOffset + 2 * i) & 0xF0;
    const Byte code = Msg(kBodyOffset + 2 * i + 1);
    if (kind == kExposedKind) {
      l.exposed(l.exposedNum++) = code;
    } else if (kind == kConcealedKind) {
      l.concealed(l.concealedNum++) = code;
    }
  }
  return l;
}

// A single red dragon or wild tile, stacked upward at the seat's hand origin; its picture
// is remembered in g_seatTab8 so the stacking of the side rows can put it right.
void LaySingle(Integer rel, Integer code, bool red) {
  HandInfo& hand = custom(rel);
  const double hx = hand.handX;
  const double hy = hand.handY;
  const double w = g_paiWidth(rel);
  const double h = g_paiHeight(rel);
  const Integer n = red ? hand.stackNum1 : hand.stackNum2;
  // Four of a kind fill the seat's entries; a fifth is outside the model.
  if (n >= kSinglesOfAKind) plat::FailIndex(n, 0, kSinglesOfAKind - 1);
  const Integer slot = NextSlot();
  plat::Image& p = Pic(slot);
  double left = hx;
  double top = hy - kStackStep * n;
  if (red) {
    if (rel == 3) left = hx - 10;
  } else {
    switch (rel) {
      case 0:
        left = hx + w - kMeldOverlap;
        break;
      case 1:
        left = hx - kSideDrift;
        top = hy + (h - kKongRaise) - kStackStep * n;
        break;
      case 2:
        left = hx - w;
        break;
      default:
        left = hx - 15;
        top = hy - (h - kKongRaise) - kStackStep * n;
        break;
    }
  }
  p.Move(left, top, w, h);
  if (red) {
    g_seatTab8(rel, n) = slot;
    hand.stackNum1 = ToInteger(hand.stackNum1 + 1);
  } else {
    g_seatTab8(rel, 4 + n) = slot;
    hand.stackNum2 = ToInteger(hand.stackNum2 + 1);
  }
  ShowPaiPicture(slot, PaiPictureIndex(code, rel));
  if (rel == 1) {
    p.ZOrder(1);
    if (red && n >= 1) p.ZOrder(0);
  } else {
    p.ZOrder(0);
  }
  p.SetVisible(true);
  SlotUsed();
}

// Red dragons first, so a wild tile that is the red dragon still stands as a red dragon;
// each single tile leaves the list.
void LaySingles(Integer rel, Lists& l) {
  int k = 0;
  while (k < l.exposedNum) {
    const Integer code = l.exposed(k);
    const bool red = code == kRedDragon;
    if (!red && code != g_wildPai) {
      ++k;
      continue;
    }
    LaySingle(rel, code, red);
    for (int j = k; j < l.exposedNum - 1; ++j)
      l.exposed(j) = l.exposed(j + 1);
    --l.exposedNum;
  }
}

// Mended: the records of a meld tile went to mj(meldEnd) while its picture stood at
// meldEnd - 2, where every claim books its melds, so a later claim overwrote them and an
// added kong missed the pong; records now go to mj(meldEnd - 2) as well. Mended too: the
// pong marks were counted by tile, so after a kong, whose fourth tile takes no record,
// they fell one record late (on a chow's tile, and past the last record); a tile that
// completes three of a kind now marks the three records it and the two before it took.
void LayMelds(Integer rel, Lists& l) {
  HandInfo& hand = custom(rel);
  const int c = l.exposedNum;
  hand.handStart = ToInteger(hand.handStart + c);
  SortTiles(l.exposed, static_cast<Byte>(c));

  const double hx = hand.handX;
  const double hy = hand.handY;
  for (int i = 0; i < c; ++i) {
    const Integer e = hand.meldEnd;
    const Integer slot = NextSlot();
    const double w = g_paiWidth(rel);
    const double h = g_paiHeight(rel);
    PaiInfo& entry = hand.mj(e - 2);
    entry.image = slot;
    entry.pai = l.exposed(i);
    plat::Image& p = Pic(slot);
    switch (rel) {
      case 0:
        p.Move(hx + (w - kMeldOverlap) * (e - 2), hy, w, h);
        break;
      case 1:
        p.Move(hx - kSideDrift * e + 10, hy + (h - kKongRaise) * (e - 2), w, h);
        break;
      case 2:
        p.Move(hx - w * (e - 2), hy, w, h);
        break;
      default:
        p.Move(hx - kSideDrift * e, hy - (h - kKongRaise) * (e - 2), w, h);
        break;
    }
    ShowPaiPicture(slot, PaiPictureIndex(l.exposed(i), rel));
    if (rel == 0 || rel == 1)
      p.ZOrder(0);
    else if (rel == 3)
      p.ZOrder(1);
    p.SetVisible(true);
    if (i >= 3 && l.exposed(i) == l.exposed(i - 3)) {
      // A kong's fourth tile lies on the middle one of its three; the next tile takes its
      // record.
      const plat::Image& middle = Pic(Wrap(slot - 2));
      p.Move(middle.Left(), middle.Top() - kKongRaise);
      p.ZOrder(0);
    } else {
      if (i >= 2 && l.exposed(i) == l.exposed(i - 1) && l.exposed(i - 1) == l.exposed(i - 2)) {
        for (int j = 2; j <= 4; ++j)
          hand.mj(e - j).typ = TYP_PENG;
      }
      hand.meldEnd = ToInteger(hand.meldEnd + 1);
    }
    SlotUsed();
  }
}

// Every seat's concealed tiles stand as backs, the own ones included: in player mode the
// completed table turns the own row face up.
void LayConcealed(Integer rel, const Lists& l) {
  HandInfo& hand = custom(rel);
  for (int i = 0; i < l.concealedNum; ++i) {
    SetTileSizes(kStandingTiles);
    hand.sum = ToInteger(hand.sum + 1);
    const Integer k = ToInteger(hand.handStart + hand.sum - 1);
    const Integer slot = NextSlot();
    hand.mj(k).image = slot;
    hand.mj(k).pai = l.concealed(i);
    plat::Image& p = Pic(slot);
    p.SetVisible(true);
    const double hx = hand.handX;
    const double hy = hand.handY;
    const double w = g_paiWidth(rel);
    const double h = g_paiHeight(rel);
    switch (rel) {
      case 0:
        p.Move(hx + k * w, hy, w, h);
        break;
      case 1:
        p.Move(hx - kSideDrift * k, hy + k * w * 0.5, w, h);
        break;
      case 2:
        p.Move(hx - k * w, hy, w, h);
        break;
      default:
        p.Move(hx - kSideDrift * (k + 1), hy - (k + 1) * w * 0.5, w, h);
        break;
    }
    ShowPaiPicture(slot, kStandingBack[static_cast<std::size_t>(rel)]);
    if (rel == 1)
      p.ZOrder(0);
    else if (rel == 3)
      p.ZOrder(1);
    SlotUsed();
  }
}

// Each later tile of the left row lies above the one before it, each later one of the
// right row below it; the single tiles then go back over or under them.
void RestackSideSeat(Integer rel) {
  HandInfo& hand = custom(rel);
  MainFormT& f = MainForm();
  if (rel == 1) {
    for (int k = hand.handStart; k <= hand.handStart + hand.sum - 1; ++k) {
      if (hand.mj(k).image < 0) hand.mj(k).image = 0;
      f.MJ_Image(hand.mj(k).image).ZOrder(0);
    }
    if (hand.mj(1).image >= 0) f.MJ_Image(hand.mj(1).image).ZOrder(1);
    for (int j = 1; j <= hand.stackNum2 - 1; ++j)
      f.MJ_Image(g_seatTab8(1, 4 + j)).ZOrder(0);
    if (hand.mj(0).image >= 0) {
      for (int j = 0; j <= hand.stackNum1 - 1; ++j)
        f.MJ_Image(g_seatTab8(1, j)).ZOrder(1);
      for (int j = hand.stackNum2; j <= hand.stackNum1 - 1; ++j)
        f.MJ_Image(g_seatTab8(1, j)).ZOrder(0);
    }
    return;
  }
  if (rel != 3) return;
  for (int k = hand.handStart; k <= hand.handStart + hand.sum - 1; ++k) {
    if (hand.mj(k).image < 0) hand.mj(k).image = 1;
    f.MJ_Image(hand.mj(k).image).ZOrder(1);
  }
  for (int j = 0; j <= hand.stackNum2 - 1; ++j)
    f.MJ_Image(g_seatTab8(3, 4 + j)).ZOrder(0);
  for (int j = 0; j <= hand.stackNum1 - 1; ++j)
    f.MJ_Image(g_seatTab8(3, j)).ZOrder(0);
}

// Mended: the back was chosen by sides of 34 slots, while the table lays its wall 36 to a
// side: the last slots of each side showed the next side's back, and the last side's none.
void ShowWallBack(Integer slot) {
  const Integer side = static_cast<Integer>(IntDiv(slot, kSideSlots));
  plat::Image& p = Pic(slot);
  p.SetVisible(true);
  if (side < kLaidSides) ShowPaiPicture(slot, kLyingBack[static_cast<std::size_t>(side)]);
}

// Mended: a wild tile of -1 showed a bamboo 6 and one of 0 a right-seat picture; without a
// wild tile the frame stays hidden.
void ShowWildTile() {
  plat::Image& vx = MainForm().VX_Image;
  if (g_wildPai <= 0) {
    vx.SetVisible(false);
    return;
  }
  vx.SetVisible(true);
  LoadGifResource(GifId(g_paiGif(PaiPictureIndex(g_wildPai, 4))), "GIF", vx);
}

// A seat holds its full hand only from its first draw on: the deal hands out four tiles at a
// time up to twelve. A discard shows play has begun as well.
bool PastTheDeal() {
  for (Integer rel = 0; rel <= 3; ++rel) {
    const HandInfo& hand = custom(rel);
    const Integer held =
        hand.sum + (hand.handStart - kFirstRowSlot) + hand.stackNum1 + hand.stackNum2;
    if (held >= kFullHand || g_sideLayNum(rel) > 0) return true;
  }
  return false;
}

// Mended: the hand's header resets the table as between hands, and nothing set it running
// again until the next hand or draw: the hall was told no hand ran, the silence limit and the
// held props frames went by the table between hands, a click on an own tile took the deal's
// set-aside choice and discarded nothing, and the own row stood as backs. The player's
// rebuilt hand now runs, past its deal when the table shows it, and the own row shows its
// faces and takes clicks as after a draw. A watcher's table is only a seating, and stays so.
// Mended too: the header disables the send, chat-log and next-hand buttons, as a watcher's
// seating has them, and nothing gave them back to a player, who could then neither send a
// line by the button nor open the log, and went on to the next hand only by the countdown.
void ResumeRestoredHand() {
  if (g_bWatch != 0) return;
  g_bPlaying = TRUE16;
  if (PastTheDeal()) g_handPhase = 1;
  SortHand(0, custom(0).sum);
  EnableOwnRow();
  for (int i = 0; i <= kNextHandButton; ++i) {
    MainForm().AnNiu(i).SetEnabled(true);
    ShowButtonAtRest(i);
  }
}

// The watcher's wall: the slots from s on to the tail in plain order, the tail's neighbour
// by the count's parity.
void ShowPlainWall(Integer s, bool odd) {
  if (s <= g_wallTail) {
    for (Integer v = s; v <= g_wallTail; ++v)
      ShowWallBack(v);
  } else {
    for (Integer v = s; v <= kSlots - 1; ++v)
      ShowWallBack(v);
    for (Integer v = 0; v <= g_wallTail; ++v)
      ShowWallBack(v);
  }
  if (odd)
    ShowWallBack(Wrap(g_wallTail + 1));
  else
    Pic(Wrap(g_wallTail - 1)).SetVisible(false);
}

// The wall slots (not the spare pictures) from s on to the tail: the tiles the frames leave
// in the wall.
Integer TilesLeft(Integer s) {
  Integer n = 0;
  for (Integer v = s;; v = Wrap(v + 1)) {
    if (v < kFirstSpare) ++n;
    if (v == g_wallTail) return n;
  }
}

// Mended: the snapshot laid its tiles in plain order while the player's draws walk the head
// in head order, so a head inside its group of six stepped back onto laid slots or passed
// over wall slots, backs stood that no draw would take, and the head ran ahead of the tiles
// left until it reached slots the tail had drawn. A player's snapshot lays along the head
// walk, and its wall is what the same hand played from its start would show.
void ShowPlayersWall(Integer s) {
  WallSlots wall;
  RestoreWallWalks(g_sideLayLimit, TilesLeft(s), wall);
  for (Integer v = 0; v < kFirstSpare; ++v)
    if (wall(v)) ShowWallBack(v);
}

// Mended: the tail move and the slots beside the tail wrap round the ring, never below 0
// or past 145.
void CompleteSnapshot() {
  g_startStep = 0;
  ShowWildTile();
  const bool odd = g_sideTailNum % 2 != 0;
  g_wallTail = Wrap(Long{g_wallTail} + g_sideTailNum + (odd ? 1 : -3));
  const Integer s = static_cast<Integer>(Mod(g_wallHead + g_sideLayLimit, kSlots));
  const bool walked = SnapshotSlots() < kSlots;
  if (!walked) ShowPlainWall(s, odd);

  const Integer slot = NextSlot();
  ShowWallTile(slot);
  g_wildWallImage = slot;
  SlotUsed();
  WatchLayRivers();
  if (walked)
    ShowPlayersWall(s);
  else
    g_wallHead = s;
  g_bSideReady = TRUE16;
  ResumeRestoredHand();
}

}  // namespace

void OnTableSnapshot(InstrRecord& info) {
  const Integer rel = RelativeSeat(info.seat);
  info.seat = static_cast<Byte>(rel);
  if (rel == 0) Detail(0).tilesShown = 0;
  g_sideLayNum(rel) = info.extra;
  g_startStep = ToInteger(g_startStep + 1);
  if (g_startStep == 1) {
    // A second snapshot in one run (another reconnect) starts from its own restored head,
    // so it counts its slots from there again.
    g_sideLayCount = 0;
    g_sideLayLimit = info.value(1);
    g_sideTailNum = info.value(3);
  }
  if (g_sideLayLimit < info.value(1)) g_sideLayLimit = info.value(1);
  if (g_sideTailNum > info.value(3)) g_sideTailNum = info.value(3);

  Lists lists = ReadTileWords();
  SetTileSizes(kWatchedMelds);
  LaySingles(rel, lists);
  LayMelds(rel, lists);
  LayConcealed(rel, lists);
  // Mended: the own row stood in the frame's order, while the claim requests and the meld
  // updates look for a meld's tiles side by side in a sorted row; a claim before the first
  // draw took the wrong tiles. The codes are put in order; every picture is the same back.
  if (rel == 0 && g_bWatch == 0) SortRowCodes(0, custom(0).sum);
  RestackSideSeat(rel);
  if (g_startStep == kSnapshotFrames) CompleteSnapshot();
}
