// The table snapshot (instruction 40) after a running hand's header (instruction 41): the
// four frames and their counters, each seat's single, melded and concealed tiles, the
// completion (wild tile, tail, wall, face-up wall tile, head), the snapshot's melds where
// the claims look for them, and a second snapshot after a reconnect in the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "apply/apply_operation.h"
#include "platform/failure.h"
#include "play/chow_search.h"
#include "play/claim_requests.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "services/wall.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"
#include "support/snapshot_frames.h"

namespace {

constexpr int kDealer = kRightSeat;

std::string Face(Integer index) {
  return TilePicture(index);
}

class Snapshot : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    P().windows.insert("hall");
    g_hallCaption = "hall";
    Restore();
  }
  // A running hand's header: dealer right, dice 3 and 4, the wild tile and the indicator.
  static void Restore(int wild = 0x47, int indicator = 0x46) {
    Dispatch(Frame(41).Seat(kDealer).Value(0, 3).Value(1, 4).Value(2, wild).Value(3, indicator));
  }
  static plat::Image& Pic(Integer slot) { return MainForm().MJ_Image(slot); }
  static std::set<Integer> VisibleSlots() {
    std::set<Integer> out;
    for (Integer v = 0; v <= 145; ++v)
      if (Pic(v).Visible()) out.insert(v);
    return out;
  }
  // Every slot of the wall from first to last in ring order.
  static std::set<Integer> Ring(Integer first, Integer last) {
    std::set<Integer> out;
    for (Integer v = first;; v = static_cast<Integer>((v + 1) % 146)) {
      out.insert(v);
      if (v == last) break;
    }
    return out;
  }
  static Frame Empty(int rel, int head = 0, int tail = 0, int discards = 0) {
    return Snap(kSeatBits[rel], {}, {}, head, tail, discards);
  }
  // The tests of where tiles lie number the pictures in a watcher's plain order; a player's
  // snapshot lays the same tiles in the same places, taking its pictures along the head walk.
  static void AsWatcher() { g_bWatch = TRUE16; }
};

// ---- frames and counters

TEST_F(Snapshot, FramesWithoutTilesStillCountAndJoinTheHeadAndTailCounts) {
  const int heads[4] = {30, 42, 37, 0};
  const int tails[4] = {5, 3, 9, 4};
  const int discards[4] = {6, 5, 0, 7};
  for (int rel = 0; rel <= 3; ++rel) {
    // Kinds other than exposed and concealed carry no tile.
    Frame f = Empty(rel, heads[rel], tails[rel], discards[rel]);
    f.Bytes(kBodyOffset, {0x30, 0x21, 0x00, 0x22, 0xF0, 0x23});
    Dispatch(f);
    EXPECT_EQ(g_startStep, rel == 3 ? 0 : rel + 1);
    EXPECT_EQ(g_sideLayNum(rel), discards[rel]);
    EXPECT_EQ(Rinfo.seat, rel);
  }
  EXPECT_EQ(g_sideLayLimit, 42);
  EXPECT_EQ(g_sideTailNum, 3);
  EXPECT_EQ(g_bSideReady, -1);
  for (int rel = 0; rel <= 3; ++rel) {
    EXPECT_EQ(custom(rel).sum, 0);
    EXPECT_EQ(custom(rel).handStart, 4);
  }
}

TEST_F(Snapshot, OnlyTheHighNibbleOfAWordsKindCounts) {
  Dispatch(Frame(Snap(kOppositeSeat))
               .Bytes(kBodyOffset, {0x21, 0x81, 0x1F, 0x82, 0x30, 0x83, 0x00, 0x84, 0x2F, 0x89}));
  const HandInfo& hand = custom(2);
  EXPECT_EQ(hand.handStart, 6);
  EXPECT_EQ(hand.meldEnd, 6);
  EXPECT_EQ(hand.mj(2).pai, 0x81);
  EXPECT_EQ(hand.mj(3).pai, 0x89);
  EXPECT_EQ(hand.sum, 1);
  EXPECT_EQ(hand.mj(6).pai, 0x82);
  EXPECT_EQ(g_sideLayCount, 3);
}

// A watcher's pictures run on in plain order round all 146; a player's walk the head round
// each group of six as 0, 2, 4, 1, 3, 5 and never take a spare picture.
TEST_F(Snapshot, SlotsRunOnFromTheHeadInTheOrderTheDrawsWillGoOn) {
  struct Case {
    Integer watch, head;
    std::vector<Integer> left, opposite;  // the left seat's five, the opposite seat's two
  };
  const Case cases[] = {
      {TRUE16, 140, {140, 141, 142, 143, 144}, {145, 0}},
      {FALSE16, 140, {140, 142, 139, 141, 143}, {0, 2}},
      {FALSE16, 56, {56, 58, 55, 57, 59}, {60, 62}},
  };
  for (const Case& c : cases) {
    Restore();
    g_bWatch = c.watch;
    g_wallHead = c.head;
    Dispatch(Snap(kLeftSeat, {}, {0x11, 0x12, 0x13, 0x14, 0x15}));
    Dispatch(Snap(kOppositeSeat, {0x21, 0x22}));
    for (Integer k = 0; k < 5; ++k)
      EXPECT_EQ(custom(1).mj(4 + k).image, c.left[static_cast<std::size_t>(k)])
          << c.head << " " << k;
    EXPECT_EQ(custom(2).mj(2).image, c.opposite[0]) << c.head;
    EXPECT_EQ(custom(2).mj(3).image, c.opposite[1]) << c.head;
    EXPECT_EQ(g_sideLayCount, 7);
  }
}

TEST_F(Snapshot, TheOwnSeatsFrameStopsShowingTheWatchedTiles) {
  for (int rel = 0; rel <= 3; ++rel) {
    Restore();
    Detail(0).tilesShown = 1;
    Dispatch(Empty(rel));
    EXPECT_EQ(Detail(0).tilesShown, rel == 0 ? 0 : 1) << rel;
  }
}

TEST_F(Snapshot, ItCompletesOnlyWhenTheHandsHeaderResetTheSharedCounter) {
  // The names and details of a joining client count in the same counter.
  g_startStep = 2;
  Dispatch(Empty(0));
  Dispatch(Empty(1));
  EXPECT_EQ(g_startStep, 0);
  EXPECT_EQ(g_bSideReady, -1);

  g_bSideReady = 0;
  g_startStep = 2;
  Restore();
  for (int rel = 0; rel <= 2; ++rel)
    Dispatch(Empty(rel));
  EXPECT_EQ(g_startStep, 3);
  EXPECT_EQ(g_bSideReady, 0);
  Dispatch(Empty(3));
  EXPECT_EQ(g_startStep, 0);
  EXPECT_EQ(g_bSideReady, -1);
}

// ---- a seat's tiles

TEST_F(Snapshot, SingleRedDragonsStandStackedAtTheHandOrigin) {
  AsWatcher();
  for (int wild : {0x47, 0x15}) {
    Restore(wild);
    g_wallHead = 10;
    const HandInfo& own = custom(0);
    const double hx = own.handX, hy = own.handY;
    Dispatch(Snap(kOwnSeat, {0x15, 0x15, 0x23}));
    EXPECT_EQ(g_seatTab8(0, 0), 10) << wild;
    EXPECT_EQ(g_seatTab8(0, 1), 11) << wild;
    EXPECT_EQ(own.stackNum1, 2) << wild;
    EXPECT_EQ(own.stackNum2, 0) << wild;
    EXPECT_DOUBLE_EQ(Pic(10).Left(), hx);
    EXPECT_DOUBLE_EQ(Pic(10).Top(), hy);
    EXPECT_DOUBLE_EQ(Pic(11).Left(), hx);
    EXPECT_DOUBLE_EQ(Pic(11).Top(), hy - 18);
    EXPECT_EQ(PictureOf(Pic(11)), Face(4));
    // The third entry is the only meld tile.
    EXPECT_EQ(own.handStart, 5) << wild;
    EXPECT_EQ(own.meldEnd, 4) << wild;
    EXPECT_EQ(own.mj(1).pai, 0x23) << wild;
    EXPECT_EQ(own.mj(1).image, 12) << wild;
  }
}

TEST_F(Snapshot, SingleWildTilesStandBesideTheRedDragons) {
  AsWatcher();
  Restore(0x47);
  g_wallHead = 30;
  Dispatch(Snap(kOwnSeat, {0x47, 0x47}));
  const HandInfo& own = custom(0);
  EXPECT_EQ(own.stackNum2, 2);
  EXPECT_EQ(g_seatTab8(0, 4), 30);
  EXPECT_EQ(g_seatTab8(0, 5), 31);
  EXPECT_DOUBLE_EQ(Pic(31).Left(), own.handX + 45 - 2);
  EXPECT_DOUBLE_EQ(Pic(31).Top(), own.handY - 18);
  EXPECT_EQ(PictureOf(Pic(31)), Face(9 * 2 + 6));
  Dispatch(Snap(kRightSeat, {0x47}));
  EXPECT_DOUBLE_EQ(Pic(32).Left(), custom(3).handX - 15);
  EXPECT_DOUBLE_EQ(Pic(32).Top(), custom(3).handY - (35 - 17));
  EXPECT_EQ(PictureOf(Pic(32)), Face(36 * 3 + 9 * 2 + 6));
  EXPECT_EQ(own.meldEnd, 3);
}

TEST_F(Snapshot, AKongLaysItsFourthTileOnTheMiddleOneAndCountsThreeSlots) {
  struct Case {
    Integer head;
    Integer middle;  // the picture the fourth tile lies on
  };
  for (const Case c : {Case{20, 21}, Case{143, 144}, Case{144, 145}}) {
    Restore();
    AsWatcher();
    g_wallHead = c.head;
    Dispatch(Snap(kOppositeSeat, {0x42, 0x42, 0x42, 0x42}));
    const HandInfo& hand = custom(2);
    const Integer fourth = static_cast<Integer>((c.head + 3) % 146);
    for (int j = 2; j <= 4; ++j)
      EXPECT_EQ(hand.mj(j).typ, TYP_PENG) << c.head << " " << j;
    // The fourth tile took no record: the next one is free for a claim.
    EXPECT_EQ(hand.mj(5).typ, TYP_EMPTY) << c.head;
    EXPECT_EQ(hand.meldEnd, 7) << c.head;
    EXPECT_EQ(hand.handStart, 8) << c.head;
    EXPECT_DOUBLE_EQ(Pic(fourth).Left(), Pic(c.middle).Left()) << c.head;
    EXPECT_DOUBLE_EQ(Pic(fourth).Top(), Pic(c.middle).Top() - 17) << c.head;
    EXPECT_GT(Depth(fourth), Depth(c.middle)) << c.head;
    EXPECT_GT(Depth(fourth), Depth(static_cast<Integer>((c.head + 2) % 146))) << c.head;
    // The three stand side by side towards the left of the opposite seat.
    const Integer first = c.head;
    EXPECT_DOUBLE_EQ(Pic(first).Left() - Pic(c.middle).Left(), 34) << c.head;
  }
}

TEST_F(Snapshot, AChowStandsInARowAndKeepsItsEmptyKind) {
  AsWatcher();
  g_wallHead = 50;
  Dispatch(Snap(kLeftSeat, {0x23, 0x21, 0x22}));
  const HandInfo& hand = custom(1);
  for (int j = 2; j <= 4; ++j) {
    EXPECT_EQ(hand.mj(j).typ, TYP_EMPTY) << j;
    EXPECT_EQ(hand.mj(j).pai, 0x21 + j - 2) << j;
    EXPECT_EQ(hand.mj(j).image, 50 + j - 2) << j;
  }
  EXPECT_DOUBLE_EQ(Pic(51).Left() - Pic(50).Left(), -5);
  EXPECT_DOUBLE_EQ(Pic(51).Top() - Pic(50).Top(), 35 - 17);
}

TEST_F(Snapshot, ConcealedTilesStandAsBacksInEveryMode) {
  struct Case {
    int rel;
    Integer back;
  };
  for (Integer watch : {FALSE16, TRUE16}) {
    for (const Case c : {Case{0, 7}, Case{1, 43}, Case{2, 79}, Case{3, 115}}) {
      Restore();
      g_bWatch = watch;
      g_wallHead = 60;
      Dispatch(
          Snap(kSeatBits[c.rel], {},
               {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x41, 0x42, 0x43, 0x81, 0x82, 0x83, 0x84}));
      const HandInfo& hand = custom(c.rel);
      EXPECT_EQ(hand.sum, 13) << c.rel;
      for (Integer v = 60; v <= 72; ++v) {
        EXPECT_EQ(PictureOf(Pic(v)), Face(c.back)) << c.rel << " " << v;
        EXPECT_TRUE(Pic(v).Visible()) << c.rel << " " << v;
      }
      // The own row's codes are put in order in player mode (every picture is the same
      // back); the others stay in the frame's order.
      const bool ordered = c.rel == 0 && watch == FALSE16;
      EXPECT_EQ(hand.mj(4).pai, ordered ? 0x81 : 0x11) << c.rel;
      EXPECT_EQ(hand.mj(16).pai, ordered ? 0x13 : 0x84) << c.rel;
      EXPECT_EQ(hand.mj(16).image, 72) << c.rel;
      EXPECT_EQ(g_paiWidth(c.rel), c.rel == 0 ? 48 : c.rel == 2 ? 36 : 35);
    }
    g_bWatch = FALSE16;
  }
  const HandInfo& right = custom(3);
  EXPECT_DOUBLE_EQ(Pic(72).Top(), right.handY - (right.handStart + 13) * 35 * 0.5);
  // The right seat's later tiles lie under the earlier ones.
  EXPECT_LT(Depth(72), Depth(71));
}

TEST_F(Snapshot, TheSideRowsAreLayeredTowardsTheTable) {
  AsWatcher();
  g_wallHead = 10;
  Dispatch(Snap(kLeftSeat, {0x15, 0x15}, {0x11, 0x12, 0x13, 0x14}));
  Dispatch(Snap(kRightSeat, {0x15, 0x15}, {0x11, 0x12, 0x13, 0x14}));
  // Left: each later concealed tile above the one before; right: below it. The single
  // red dragons of the right seat lie over its row.
  for (Integer v = 12; v <= 14; ++v) {
    EXPECT_LT(Depth(v), Depth(static_cast<Integer>(v + 1))) << v;
    EXPECT_GT(Depth(static_cast<Integer>(v + 6)), Depth(static_cast<Integer>(v + 7))) << v;
  }
  for (Integer v = 18; v <= 21; ++v)
    EXPECT_GT(Depth(16), Depth(v)) << v;

  // A seat laid twice moves its row up over entries no frame wrote: their missing picture
  // becomes the first picture of the ring for the left seat, the second for the right.
  struct Case {
    Byte seat;
    Integer stand;
  };
  for (const Case c : {Case{kLeftSeat, 0}, Case{kRightSeat, 1}}) {
    Restore();
    AsWatcher();
    Dispatch(Snap(c.seat, {}, {0x11, 0x12, 0x13}));
    Dispatch(Snap(c.seat, {0x21, 0x22, 0x23}));
    const HandInfo& hand = custom(RelativeSeat(c.seat));
    EXPECT_EQ(hand.handStart, 7);
    for (int k = 7; k <= 9; ++k)
      EXPECT_EQ(hand.mj(k).image, c.stand) << int{c.seat} << " " << k;
  }
}

TEST_F(Snapshot, TilesBeyondTheModelTakeTheFaultPath) {
  struct Case {
    const char* what;
    std::vector<Frame> frames;
  };
  const Case cases[] = {
      {"15 concealed tiles",
       {Snap(kLeftSeat, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})}},
      {"a fifth red dragon", {Snap(kLeftSeat, {0x15, 0x15, 0x15, 0x15, 0x15})}},
      {"a fifth wild tile", {Snap(kOwnSeat, {0x47, 0x47, 0x47}), Snap(kOwnSeat, {0x47, 0x47})}},
      // A seat's frame received twice is laid twice, past the record's 31 entries.
      {"a seat laid twice",
       {Snap(kLeftSeat, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
        Snap(kLeftSeat, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})}},
  };
  for (const Case& c : cases) {
    Restore();
    const std::size_t last = c.frames.size() - 1;
    for (std::size_t i = 0; i < last; ++i)
      Dispatch(c.frames[i]);
    EXPECT_THROW(Dispatch(c.frames[last]), plat::ProgramEnded) << c.what;
  }
}

// ---- the snapshot's melds and the claims

TEST_F(Snapshot, ItsPongsLieWhereAnAddedKongLooksForThem) {
  const int pongs[4] = {0x21, 0x42, 0x13, 0x89};
  for (int rel = 0; rel <= 3; ++rel) {
    const int p = pongs[rel];
    Dispatch(Snap(kSeatBits[rel], {0x81, 0x82, 0x83, p, p, p}, {0x11, 0x12}));
  }
  for (int rel = 0; rel <= 3; ++rel) {
    const HandInfo& hand = custom(rel);
    // The added kong searches the own meld area from slot 1, another seat's from slot 2, up
    // to meldEnd - 3; a claim writes from meldEnd - 2 on.
    const int from = rel == 0 ? 1 : 2;
    int found = -1;
    for (int i = from; i <= hand.meldEnd - 3 && found < 0; ++i)
      if (hand.mj(i).pai == pongs[rel] && hand.mj(i).typ == TYP_PENG) found = i;
    ASSERT_EQ(found, from + 3) << rel;
    EXPECT_EQ(hand.meldEnd - 2, from + 6) << rel;
    for (int j = 0; j <= 2; ++j) {
      EXPECT_EQ(hand.mj(found + j).typ, TYP_PENG) << rel;
      EXPECT_TRUE(Pic(hand.mj(found + j).image).Visible()) << rel;
    }
    // The chow before it keeps its records.
    for (int j = 0; j <= 2; ++j)
      EXPECT_EQ(hand.mj(from + j).pai, 0x81 + j) << rel;
  }
}

TEST_F(Snapshot, PongMarksFollowTheRecordsPastAKong) {
  // A kong, a chow and a pong: the kong's fourth tile takes no record.
  Dispatch(Snap(kSeatBits[0], {0x81, 0x81, 0x81, 0x81, 0x82, 0x83, 0x84, 0x86, 0x86, 0x86}));
  const HandInfo& hand = custom(0);
  int pongRecords = 0;
  for (int i = 0; i <= 30; ++i) {
    const Integer pai = hand.mj(i).pai;
    const bool threeOfAKind = pai == 0x81 || pai == 0x86;
    if (i < hand.meldEnd - 2) {
      EXPECT_EQ(hand.mj(i).typ == TYP_PENG, threeOfAKind) << i;
    } else if (i < hand.handStart) {
      EXPECT_EQ(hand.mj(i).typ, TYP_EMPTY) << i;
    }
    if (pai == 0x86 && hand.mj(i).typ == TYP_PENG) ++pongRecords;
  }
  EXPECT_EQ(pongRecords, 3);
}

TEST_F(Snapshot, AnAddedKongOntoASnapshotPongLiesOnIt) {
  for (Byte seat : {kLeftSeat, kOppositeSeat, kRightSeat}) {
    Restore();
    const Integer rel = RelativeSeat(seat);
    Dispatch(Snap(seat, {0x81, 0x82, 0x83, 0x42, 0x42, 0x42}, {0x11, 0x12, 0x42}));
    const HandInfo& hand = custom(rel);
    const Integer added = hand.mj(hand.handStart + hand.sum - 1).image;
    const plat::Image& middle = Pic(hand.mj(6).image);

    plat::Bounded<Integer, 0, 2> tiles;
    tiles(0) = tiles(1) = tiles(2) = 0x42;
    Integer split = 0;
    ApplyOperation(OP_BUGANG, seat, tiles, split);

    EXPECT_EQ(g_curPaiImage, added) << rel;
    EXPECT_TRUE(Pic(added).Visible()) << rel;
    EXPECT_EQ(PictureOf(Pic(added)), Face(PaiPictureIndex(0x42, rel))) << rel;
    EXPECT_DOUBLE_EQ(Pic(added).Left(), middle.Left()) << rel;
    EXPECT_EQ(g_mingGangNum, 1) << rel;
  }
}

TEST_F(Snapshot, AClaimAfterTheSnapshotLaysItsMeldNextToTheSnapshotsOne) {
  for (Byte seat : {kLeftSeat, kOppositeSeat, kRightSeat}) {
    Restore();
    const Integer rel = RelativeSeat(seat);
    Dispatch(Snap(seat, {0x42, 0x42, 0x42}, {0x23, 0x24, 0x11, 0x12}));
    const HandInfo& hand = custom(rel);
    const std::vector<PaiInfo> pong = {hand.mj(2), hand.mj(3), hand.mj(4)};
    const plat::Image& p0 = Pic(pong[0].image);
    const plat::Image& p1 = Pic(pong[1].image);
    const plat::Image& p2 = Pic(pong[2].image);
    const double stepX = p1.Left() - p0.Left();
    const double stepY = p1.Top() - p0.Top();

    g_curPai = 0x25;
    g_curPaiImage = 100;
    plat::Bounded<Integer, 0, 2> tiles;
    tiles(0) = 0x23;
    tiles(1) = 0x24;
    tiles(2) = 0x25;
    Integer split = 2;
    ApplyOperation(OP_CHI, seat, tiles, split);

    for (int j = 0; j <= 2; ++j)
      EXPECT_EQ(hand.mj(2 + j), pong[static_cast<std::size_t>(j)]) << rel << " " << j;
    EXPECT_EQ(hand.meldEnd, 10) << rel;
    for (int j = 5; j <= 7; ++j)
      EXPECT_EQ(hand.mj(j).typ, TYP_CHI) << rel << " " << j;
    // One row: the chow's first tile stands one step on from the pong's last.
    const plat::Image& c0 = Pic(hand.mj(5).image);
    EXPECT_DOUBLE_EQ(c0.Left() - p2.Left(), stepX) << rel;
    EXPECT_DOUBLE_EQ(c0.Top() - p2.Top(), stepY) << rel;
  }
}

// ---- completion

TEST_F(Snapshot, TheTailMovesByTheParityOfItsCountAndWrapsRoundTheRing) {
  struct Case {
    Integer tail, count;
    Integer moved;
    Integer shown, hidden;  // -1 = none
  };
  const Case cases[] = {
      {120, 3, 124, 125, -1}, {120, 4, 121, -1, 120}, {120, 0, 117, -1, 116}, {141, 3, 145, 0, -1},
      {1, 0, 144, -1, 143},   {3, 0, 0, -1, 145},     {144, 1, 0, 1, -1},
  };
  for (const Case& c : cases) {
    Restore();
    AsWatcher();
    g_wallHead = 60;
    g_wallTail = c.tail;
    for (int rel = 0; rel <= 3; ++rel)
      Dispatch(Empty(rel, 0, c.count));
    EXPECT_EQ(g_wallTail, c.moved) << c.tail << " " << c.count;
    if (c.shown >= 0) {
      EXPECT_TRUE(Pic(c.shown).Visible()) << c.tail;
      const std::string back = Face(static_cast<Integer>(8 + 36 * (c.shown / 36)));
      EXPECT_EQ(PictureOf(Pic(c.shown)), back) << c.tail;
    }
    if (c.hidden >= 0) {
      EXPECT_FALSE(Pic(c.hidden).Visible()) << c.tail;
    }
  }
}

TEST_F(Snapshot, TheWallRunsFromThePassedHeadToTheTail) {
  struct Case {
    Integer head, limit, tail;  // the tail as moved by a count of 3
    std::set<Integer> wall;     // the slot after the odd tail included
    Integer newHead;
  };
  const Case cases[] = {
      {20, 60, 130, Ring(80, 131), 80},
      {120, 20, 30, Ring(140, 31), 140},
      {50, 10, 60, Ring(60, 61), 60},
  };
  for (const Case& c : cases) {
    Restore();
    // The watched draws take the head in plain order from where the snapshot ended.
    g_bWatch = TRUE16;
    g_wallHead = c.head;
    g_wallTail = static_cast<Integer>(c.tail - 4);
    for (int rel = 0; rel <= 3; ++rel)
      Dispatch(Empty(rel, rel == 2 ? c.limit : 0, 3));
    // The face-up wall tile takes the first slot from the old head.
    std::set<Integer> expected = c.wall;
    expected.insert(c.head);
    EXPECT_EQ(VisibleSlots(), expected) << c.head;
    for (Integer v : c.wall) {
      const std::string back = v >= 144 ? "" : Face(static_cast<Integer>(8 + 36 * (v / 36)));
      EXPECT_EQ(PictureOf(Pic(v)), back) << c.head << " " << v;
    }
    EXPECT_EQ(g_wallHead, c.newHead) << c.head;
    EXPECT_EQ(g_wildWallImage, c.head);
    EXPECT_EQ(g_sideLayCount, 1);
    EXPECT_EQ(g_bSideReady, -1);
  }
}

// A player's restored hand drawn to the wall's last tile, the head left at every place of a
// group of six, from a head at a group's first slot and one inside its group, after several
// tail counts: the backs shown are the tiles the frames leave in the wall, each draw from
// either end takes one of them and none twice. The tail's first two draws take the spare
// pictures, as in a hand played from its start, and leave as many backs standing at the end.
TEST_F(Snapshot, APlayersRestoredWallIsDrawnToItsEndFromBothEnds) {
  struct Header {
    int dealer;
    Integer head;
    int firstLimit;  // six limits from here leave the head at each place of its group
  };
  struct Count {
    int tail;
    // The tiles left in the wall after the first limit, by header: the head inside its
    // group leaves two slots out of the wall.
    Integer leftAfterFirst[2];
  };
  const Header headers[] = {{kRightSeat, 48, 60}, {kOwnSeat, 82, 54}};
  for (std::size_t at = 0; at < 2; ++at) {
    const Header h = headers[at];
    for (const Count c : {Count{0, {80, 86}}, Count{2, {82, 88}}, Count{4, {84, 88}}}) {
      for (int limit = h.firstLimit; limit < h.firstLimit + 6; ++limit) {
        SCOPED_TRACE("head " + std::to_string(h.head) + ", tail count " + std::to_string(c.tail) +
                     ", " + std::to_string(limit) + " laid");
        Dispatch(Frame(41).Seat(h.dealer).Value(0, 3).Value(1, 4).Value(2, 0x47).Value(3, 0x46));
        ASSERT_EQ(g_wallHead, h.head);
        for (int rel = 0; rel <= 3; ++rel)
          Dispatch(Empty(rel, limit, c.tail));
        std::set<Integer> wall;
        for (Integer v : VisibleSlots())
          if (v <= 143 && v != g_wildWallImage) wall.insert(v);
        const auto left = static_cast<std::size_t>(c.leftAfterFirst[at] - (limit - h.firstLimit));
        ASSERT_EQ(wall.size(), left);
        for (Integer v : wall)
          EXPECT_EQ(PictureOf(Pic(v)), Face(static_cast<Integer>(8 + 36 * (v / 36)))) << v;

        // Every fifth tile comes from the tail, as kongs and flowers take theirs.
        std::set<Integer> drawn;
        int spares = 0;
        for (std::size_t i = 0; i < left; ++i) {
          Integer slot = 0;
          if (i % 5 == 4) {
            slot = g_wallTail;
            GetFreeImage();
          } else {
            slot = g_wallHead;
            NextWallHead();
          }
          if (slot >= 144 && i % 5 == 4) {
            ++spares;
            continue;
          }
          EXPECT_TRUE(wall.count(slot)) << "draw " << i << " took slot " << slot;
          EXPECT_TRUE(drawn.insert(slot).second) << "slot " << slot << " drawn twice";
        }
        EXPECT_EQ(spares, 2);
        EXPECT_EQ(wall.size() - drawn.size(), 2u) << "the spares' stand-ins";
      }
    }
  }
}

TEST_F(Snapshot, TheWildTileShowsInItsFrameOnlyWhenThereIsOne) {
  struct Case {
    int wild;
    bool shown;
  };
  for (const Case c : {Case{0x47, true}, Case{0x15, true}, Case{-1, false}, Case{0, false}}) {
    Restore(c.wild);
    g_wildPai = c.wild;  // the header carries the low byte only
    MainForm().VX_Image.SetVisible(true);
    MainForm().VX_Image.SetPicture(nullptr);
    for (int rel = 0; rel <= 3; ++rel)
      Dispatch(Empty(rel));
    EXPECT_EQ(MainForm().VX_Image.Visible(), c.shown) << c.wild;
    if (c.shown) {
      const auto suit = static_cast<Byte>((c.wild >> 4) & 15);
      EXPECT_EQ(PictureOf(MainForm().VX_Image),
                Face(static_cast<Integer>(144 + 9 * BitIndex(suit) + (c.wild & 15) - 1)));
    } else {
      EXPECT_EQ(PictureOf(MainForm().VX_Image), "") << c.wild;
    }
  }
}

TEST_F(Snapshot, TheIndicatorLiesFaceUpOnTheMovedTail) {
  g_wallHead = 30;
  g_wallTail = 116;
  for (int rel = 0; rel <= 3; ++rel)
    Dispatch(Snap(kSeatBits[rel], {}, {0x11, 0x12}, 20, 4));
  // Eight concealed tiles along the head walk from slot 30 (30, 32, 34, 31, 33, 35, 36,
  // 38), then the indicator; the tail moved to 117.
  EXPECT_EQ(g_wildWallImage, 40);
  EXPECT_EQ(PictureOf(Pic(40)), Face(36 * 3 + 9 * 2 + 5));
  EXPECT_DOUBLE_EQ(Pic(40).Left(), Pic(117).Left());
  EXPECT_DOUBLE_EQ(Pic(40).Top(), Pic(117).Top() - 20);
  // Twenty slots along the walk: three groups and 48, 50.
  EXPECT_EQ(g_wallHead, 52);
}

// ---- the rivers

TEST_F(Snapshot, ThePlayersNextDrawLeavesTheRiversAsTheSnapshotLaidThem) {
  g_lastSeat = 1;
  g_curPai = 0x23;  // a discard from before the link dropped
  for (int rel = 0; rel <= 3; ++rel)
    Dispatch(Empty(rel, 60, 0, rel == 2 ? 0 : 3));
  EXPECT_EQ(g_lastSeat, 3) << "the right river took the last tile";
  const Integer last = g_curPaiImage;
  ASSERT_GE(last, 0);
  std::vector<std::tuple<double, double>> rivers;
  for (Integer v = 0; v <= 145; ++v)
    rivers.emplace_back(Pic(v).Left(), Pic(v).Top());
  const HandInfo right = custom(3);

  P().sleeps.clear();
  Dispatch(Frame(5).Seat(kLeftSeat));
  for (Integer v = 0; v <= 145; ++v) {
    if (v == custom(1).mj(custom(1).handStart + custom(1).sum - 1).image) continue;
    EXPECT_EQ(std::make_tuple(Pic(v).Left(), Pic(v).Top()), rivers[static_cast<std::size_t>(v)])
        << v;
  }
  EXPECT_EQ(custom(3).riverX, right.riverX);
  EXPECT_EQ(custom(3).riverY, right.riverY);
  EXPECT_EQ(g_rightRiverNum, 3);
  EXPECT_TRUE(P().sleeps.empty()) << "nothing to file: no wait";
}

TEST_F(Snapshot, AClaimTakesTheLastTileLaidOutOfItsRiver) {
  for (int rel = 0; rel <= 3; ++rel)
    Dispatch(Snap(kSeatBits[rel], {}, {0x42, 0x42, 0x11, 0x12}, 60, 0, rel == 3 ? 0 : 2));
  const Integer last = g_curPaiImage;
  EXPECT_EQ(g_lastSeat, 2);
  Dispatch(Frame(7)
               .Seat(kLeftSeat)
               .Value(0, OP_PENG)
               .Value(1, 0x42)
               .Value(2, 0x42)
               .Value(3, 0x42)
               .At(17, 2));
  EXPECT_FALSE(P().ended);
  EXPECT_EQ(custom(1).mj(4).image, last) << "the pong's third tile is the river tile";
  EXPECT_FALSE(Pic(last).Left() == g_riverSaveX && Pic(last).Top() == g_riverSaveY)
      << "it left its river slot for the meld";
}

// ---- the own claims after a snapshot

// An own claim of the last tile the snapshot laid, granted after the snapshot: by a client
// that joined the hand and never sent the request, and by one whose request went out
// before the link dropped and the hand was restored. The meld takes the partners from the
// row by their codes and the river tile as the claimed one; the rest of the row stays, in
// order and face up.
TEST_F(Snapshot, AnOwnClaimGrantedAfterTheSnapshotTakesItsTilesFromTheTable) {
  struct Case {
    const char* name;
    Integer op;
    std::vector<Integer> partners;  // the codes the meld takes from the row
    Integer claimed;
    int byte17;
  };
  const Case cases[] = {{"pong", OP_PENG, {0x42, 0x42}, 0x42, 2},
                        {"chow", OP_CHI, {0x43, 0x44}, 0x45, 0},
                        {"kong", OP_GANG, {0x25, 0x25, 0x25}, 0x25, 0},
                        {"win", OP_HU, {}, 0x42, 0}};
  // In no order: the meld's tiles stand apart in the frame.
  const std::vector<int> own = {0x42, 0x25, 0x43, 0x11, 0x42, 0x25, 0x86,
                                0x44, 0x12, 0x25, 0x13, 0x84, 0x85};
  auto snapshot = [&own] {
    Restore();
    for (int rel = 0; rel <= 3; ++rel) {
      Frame f = Snap(kSeatBits[rel], {}, {0x11, 0x12, 0x13, 0x14}, 60, 0, rel == 3 ? 0 : 2);
      if (rel == 0) {
        f = Snap(kOwnSeat, {}, {}, 60, 0, 2);
        for (std::size_t k = 0; k < own.size(); ++k)
          f.At(kBodyOffset + 2 * static_cast<int>(k), 0x10)
              .At(kBodyOffset + 2 * static_cast<int>(k) + 1, own[k]);
      }
      Dispatch(f);
    }
  };
  // The picture of each own concealed tile, by slot.
  auto rowImages = [] {
    std::vector<std::pair<Integer, Integer>> out;
    const HandInfo& hand = custom(0);
    for (Integer j = hand.handStart; j < hand.handStart + hand.sum; ++j)
      out.emplace_back(hand.mj(j).pai, hand.mj(j).image);
    return out;
  };
  for (const Case& c : cases) {
    for (bool requested : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (requested ? " after a restore" : " joining"));
      snapshot();
      if (requested) {
        // The request of the table before the link dropped.
        g_curPai = c.claimed;
        HandInfo& hand = custom(0);
        if (c.op == OP_PENG) Send_PengPai(static_cast<Byte>(c.claimed));
        if (c.op == OP_GANG) Send_GangPai_1(FindPai(c.claimed));
        if (c.op == OP_CHI) {
          custom(4) = hand;
          Send_ChiPai(FindPai(0x43), FindPai(0x44));
        }
        if (c.op == OP_HU) Send_Hu();
        snapshot();
      }
      const Integer river = g_curPaiImage;
      const double riverLeft = Pic(river).Left();
      const auto before = rowImages();
      const Integer meldEnd = custom(0).meldEnd;

      Frame grant = Frame(7).Seat(kOwnSeat).Value(0, c.op).At(17, c.byte17);
      for (int k = 1; k <= 3; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        grant.Value(k, c.op == OP_CHI && k == 3 ? c.claimed
                       : i < c.partners.size()  ? c.partners[i]
                                                : c.claimed);
      }
      Dispatch(grant);

      ASSERT_FALSE(P().ended);
      const HandInfo& hand = custom(0);
      for (Integer j = hand.handStart; j < hand.handStart + hand.sum; ++j)
        EXPECT_EQ(PictureOf(Pic(hand.mj(j).image)), Face(PaiPictureIndex(hand.mj(j).pai, 4)))
            << "slot " << j;
      // The row keeps every other tile with its picture, in order.
      auto rest = before;
      std::vector<Integer> taken;
      for (Integer code : c.partners) {
        const auto it = std::find_if(rest.begin(), rest.end(),
                                     [code](const auto& t) { return t.first == code; });
        ASSERT_NE(it, rest.end());
        taken.push_back(it->second);
        rest.erase(it);
      }
      EXPECT_EQ(rowImages(), rest);
      if (c.op == OP_HU) {
        EXPECT_EQ(g_huSeat, 0);
        EXPECT_NE(Pic(river).Left(), riverLeft) << "the discard stands after the own row";
        continue;
      }
      // The meld: the partners' pictures, then the river tile (a kong's lies on top), each
      // face up.
      std::vector<Integer> meld;
      for (Integer j = meldEnd - 2; j < hand.meldEnd - 2; ++j)
        meld.push_back(hand.mj(j).image);
      std::vector<Integer> want = taken;
      std::vector<Integer> faces = c.partners;
      if (c.op != OP_GANG) want.push_back(river);
      faces.push_back(c.claimed);
      EXPECT_EQ(meld, want);
      taken.push_back(river);
      for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(PictureOf(Pic(taken[i])), Face(PaiPictureIndex(faces[i], 0))) << i;
      EXPECT_NE(Pic(river).Left(), riverLeft) << "the river tile joined the meld";
    }
  }
}

// ---- a reconnect in the same run

TEST_F(Snapshot, TheHandsHeaderRestoresTheWallStartFromDealerAndDice) {
  struct Case {
    int dealer, d0, d1;
    Integer head, tail;
  };
  // Dealer right (rel 3) with 3 and 4: side (3 + 13 - 3) Mod 4 = 1, (17 + 7) * 2 = 48.
  const Case cases[] = {{kRightSeat, 3, 4, 48, 46},
                        {kOwnSeat, 3, 4, 82, 80},
                        {kLeftSeat, 6, 6, 24, 22},
                        {kOwnSeat, 6, 6, 126, 124}};
  for (const Case& c : cases) {
    g_wallHead = 7;
    g_wallTail = 9;
    Dispatch(Frame(41).Seat(c.dealer).Value(0, c.d0).Value(1, c.d1).Value(2, 0x47).Value(3, 0x46));
    EXPECT_EQ(g_wallHead, c.head) << c.dealer;
    EXPECT_EQ(g_wallTail, c.tail) << c.dealer;
  }
  // A dealer at no seat of the table leaves the wall start alone.
  g_wallHead = 7;
  g_wallTail = 9;
  custom(3).seat = 0;
  Dispatch(Frame(41).Seat(kRightSeat).Value(0, 3).Value(1, 4));
  EXPECT_EQ(g_wallHead, 7);
  EXPECT_EQ(g_wallTail, 9);
}

TEST_F(Snapshot, AReconnectAfterADozenDrawsRebuildsTheSameTable) {
  const std::vector<Frame> frames = {
      Snap(kRightSeat, {0x89, 0x89, 0x89}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 60, 0, 4),
      Snap(kOwnSeat, {},
           {0x47, 0x43, 0x29, 0x27, 0x85, 0x84, 0x17, 0x46, 0x13, 0x42, 0x83, 0x44, 0x27}, 60, 0,
           4),
      Snap(kLeftSeat, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 60, 0, 4),
      Snap(kOppositeSeat, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 60, 0, 3),
  };
  auto table = [] {
    std::vector<std::tuple<bool, std::string, double, double>> out;
    for (Integer v = 0; v <= 145; ++v)
      out.emplace_back(Pic(v).Visible(), PictureOf(Pic(v)), Pic(v).Left(), Pic(v).Top());
    return out;
  };
  for (const Frame& f : frames)
    Dispatch(f);
  const auto first = table();
  const std::vector<HandInfo> hands = {custom(0), custom(1), custom(2), custom(3)};
  const Integer head = g_wallHead, tail = g_wallTail, indicator = g_wildWallImage;

  // Play goes on: a dozen draws from the head and two from the tail.
  for (int i = 0; i < 12; ++i)
    NextWallHead();
  NextWallTail();
  NextWallTail();
  Restore();
  for (const Frame& f : frames)
    Dispatch(f);

  EXPECT_EQ(table(), first);
  for (int rel = 0; rel <= 3; ++rel)
    EXPECT_EQ(custom(rel), hands[static_cast<std::size_t>(rel)]) << rel;
  EXPECT_EQ(g_wallHead, head);
  EXPECT_EQ(g_wallTail, tail);
  EXPECT_EQ(g_wildWallImage, indicator);
}

}  // namespace
