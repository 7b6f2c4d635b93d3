// The turn advance: filing the last discard into its river, tiles from the wall's head or
// tail into a row, the own deal frame, and the redraw with the newest tile apart.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "play/turn.h"
#include "support/hand_fixture.h"

namespace {

constexpr float kSmall = 0.78125f;

struct Point {
  double left, top;
  bool operator==(const Point&) const = default;
};

// Runs one turn advance for the seat with n tiles. The values fill the four-entry tile array from
// index 0, and entries not given keep their default. The single-draw tests put the code at index 3
// with zeros before it. Each call gets a fresh WireFrame.
void Turn(Byte seat, Byte n, std::initializer_list<Integer> values = {}) {
  plat::Bounded<Integer, 0, 3> tiles;
  long i = 0;
  for (Integer v : values)
    tiles(i++) = v;
  WireFrame frame;
  NextTurn(seat, n, tiles, frame);
}

// A discard of relative seat d waiting in the middle on picture image.
void Waiting(Byte d, Integer image) {
  // NextTurn reads the discarding seat, its code and its picture to file the discard. The picture
  // is first set in the middle at (494, 360), so a test can tell filed from not filed by its
  // position.
  g_lastSeat = d;
  g_curPai = 0x11;
  g_curPaiImage = image;
  MainForm().MJ_Image(image).Move(494, 360, 48, 35);
}

Point At(Integer image) {
  const plat::Image& p = MainForm().MJ_Image(image);
  return {p.Left(), p.Top()};
}

class Turns : public HandTest {};

TEST_F(Turns, TheFirstDrawFilesNothingAndDoesNotWait) {
  // The thirteen tiles take slots 4 to 16, so the drawn tile lands in slot 17. Its left is handX +
  // 17 * 48 = handX + 816, plus the 24 half-tile gap that sets it apart.
  GiveRow(0, {0x81, 0x82, 0x83, 0x45, 0x46, 0x47, 0x22, 0x23, 0x24, 0x11, 0x11, 0x15, 0x15}, 100);
  g_handPhase = 1;
  Turn(kOwnSeat, 1, {0, 0, 0, 0x89});
  // No discard was set waiting, so this turn neither pauses nor blinks.
  EXPECT_TRUE(platform->sleeps.empty());
  EXPECT_EQ(g_blinkCount, 0);
  const HandInfo& own = custom(0);
  ASSERT_EQ(own.sum, 14);
  // From the head, which walks on by the wall's head order.
  EXPECT_EQ(own.mj(17).image, 0);
  EXPECT_EQ(g_wallHead, 2);
  EXPECT_EQ(own.mj(17).pai, 0x89) << "the drawn tile stays last while a discard is due";
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(0)), TilePicture(144 + 27 + 8));
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(0).Left(), own.handX + 17 * 48 + 24);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(0).Top(), own.handY);
  // The own draw leaves the turn mode at 0, where a left-seat draw leaves 1; the front-draw flag
  // reads -1 after a draw.
  EXPECT_EQ(g_turnMode, 0);
  EXPECT_EQ(g_bFrontDraw, -1);
}

TEST_F(Turns, AThirteenthOwnTileIsSortedIn) {
  // Twelve tiles plus the draw make thirteen, so no slot stands apart. The drawn 0x44 is sorted in
  // before 0x45, and every tile sits at handX + slot * 48.
  GiveRow(0, {0x81, 0x82, 0x83, 0x45, 0x46, 0x47, 0x22, 0x23, 0x24, 0x11, 0x11, 0x15}, 100);
  g_handPhase = 1;
  Turn(kOwnSeat, 1, {0, 0, 0, 0x44});
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x47, 0x22, 0x23,
                                              0x24, 0x11, 0x11, 0x15}));
  // Closed up: each tile one width after the one before.
  for (Integer slot = 4; slot < 17; ++slot)
    EXPECT_DOUBLE_EQ(MainForm().MJ_Image(custom(0).mj(slot).image).Left(),
                     custom(0).handX + slot * 48);
}

TEST_F(Turns, AfterAKongTheTileComesFromTheTailAndNothingIsFiled) {
  struct Case {
    Byte seat;
    Integer rel;
    int picture;
  };
  for (const Case c : {Case{kOwnSeat, 0, 201 + 144 + 27}, Case{kLeftSeat, 1, 201 + 43}}) {
    NewHand();
    platform->sleeps.clear();
    GiveRow(c.rel, {0x82, 0x83, 0x84, 0x85}, 100);
    g_handPhase = 1;
    // A discard waits from seat 2, yet with the kong flag set it must stay in the middle, unfiled
    // and unblinked.
    Waiting(2, 120);
    // g_bAfterKong -1 sends the draw to the wall's tail. Afterwards the kong flag must read 0 and
    // the front-draw flag -1.
    g_bAfterKong = -1;
    g_bFrontDraw = 0;
    Turn(c.seat, 1, {0, 0, 0, 0x81});
    const HandInfo& hand = custom(c.rel);
    // Four tiles fill slots 4 to 7, so the tail tile lands in slot 8 on picture 144. The tail then
    // reads 145 and the head stays at 0.
    EXPECT_EQ(hand.mj(8).image, 144) << "seat " << c.rel;
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(144)), "GIF/" + std::to_string(c.picture));
    EXPECT_EQ(g_wallTail, 145);
    EXPECT_EQ(g_wallHead, 0);
    EXPECT_TRUE(platform->sleeps.empty());
    EXPECT_EQ(At(120), (Point{494, 360})) << "the kong took the discard: nothing to file";
    EXPECT_EQ(g_blinkCount, 0);
    EXPECT_EQ(g_bAfterKong, 0);
    EXPECT_EQ(g_bFrontDraw, -1);
  }
  // The own tail tile stands half a tile apart.
  NewHand();
  GiveRow(0, {0x82, 0x83, 0x84, 0x85}, 100);
  // g_bFrontDraw 0 without the kong flag also draws from the tail: picture 144 in slot 8, at 8 *
  // 48 plus the 24 gap.
  g_bFrontDraw = 0;
  g_handPhase = 1;
  Turn(kOwnSeat, 1, {0, 0, 0, 0x81});
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(144).Left(), custom(0).handX + 8 * 48 + 24);
}

TEST_F(Turns, TheOwnDiscardIsFiledOnlyWhenTheRightSeatDraws) {
  struct Case {
    Byte seat;
    bool filed;
  };
  for (const Case c :
       {Case{kLeftSeat, false}, Case{kOppositeSeat, false}, Case{kRightSeat, true}}) {
    NewHand();
    platform->sleeps.clear();
    g_handPhase = 1;
    Waiting(0, 120);
    Turn(c.seat, 1);
    // Every case pauses once for 400 ms, filed or not. A filed own discard moves to the river
    // start (358, 438), blinks three times and moves riverX on by one 36 width.
    EXPECT_EQ(platform->sleeps, std::vector<plat::Ms>{400}) << "seat " << int{c.seat};
    EXPECT_EQ(At(120) == (Point{358, 438}), c.filed) << "seat " << int{c.seat};
    EXPECT_EQ(g_blinkCount, c.filed ? 3 : 0);
    EXPECT_EQ(custom(0).riverX, c.filed ? 358 + 36 : 358);
  }
}

TEST_F(Turns, OtherSeatsDiscardsAreFiledWhoeverDrawsAndTheDealDoesNotWait) {
  for (Byte d : {1, 2, 3}) {
    NewHand();
    platform->sleeps.clear();
    Waiting(d, 120);
    // A four-tile draw is a deal frame: it still files the waiting discard of seats 1 to 3 at that
    // seat's river start, but it never sleeps.
    Turn(kOwnSeat, 4, {0x11, 0x12, 0x13, 0x14});
    EXPECT_TRUE(platform->sleeps.empty());
    EXPECT_EQ(At(120), (Point{double(custom(d).riverLeft), double(custom(d).riverTop)}))
        << "seat " << int{d};
    EXPECT_EQ(g_blinkCount, 3);
  }
  NewHand();
  g_blinkCount = 0;
  // Seat 4 names no seat, so the picture must stay in the middle and nothing may blink.
  Waiting(4, 120);  // no seat: nothing filed
  Turn(kLeftSeat, 4);
  EXPECT_EQ(At(120), (Point{494, 360}));
  EXPECT_EQ(g_blinkCount, 0);
}

TEST_F(Turns, RiversRunEightToARow) {
  struct Case {
    Byte d;
    Point first, step, secondRow;
    double width, height;
  };
  const Case cases[] = {
      {0, {358, 438}, {36, 0}, {358, 406}, 36, 50},    // 32 higher
      {1, {287, 238}, {-5, 18}, {330, 238}, 48, 35},   // 43 to the right
      {2, {635, 238}, {-30, 0}, {635, 260}, 30, 36},   // 22 lower
      {3, {758, 438}, {-5, -18}, {715, 438}, 48, 35},  // 43 to the left
  };
  for (const Case& c : cases) {
    NewHand();
    // Nine discards from seat d, each filed by a right-seat turn: pictures 100 to 107 fill the
    // first row and 108 opens the second.
    for (Integer k = 0; k < 9; ++k) {
      Waiting(c.d, static_cast<Integer>(100 + k));
      Turn(kRightSeat, 1);
    }
    for (Integer k = 0; k < 8; ++k)
      EXPECT_EQ(At(static_cast<Integer>(100 + k)),
                (Point{c.first.left + k * c.step.left, c.first.top + k * c.step.top}))
          << "seat " << int{c.d} << " tile " << k;
    EXPECT_EQ(At(108), c.secondRow) << "seat " << int{c.d};
    // The ninth picture takes the seat's river tile size: 36 by 50 for the own river, 48 by 35 for
    // the side rivers, 30 by 36 opposite.
    EXPECT_DOUBLE_EQ(MainForm().MJ_Image(108).Width(), c.width);
    EXPECT_DOUBLE_EQ(MainForm().MJ_Image(108).Height(), c.height);
    // A lower depth is behind, so each tile of the own second row must lie behind all eight of the
    // first.
    if (c.d == 0) {
      for (Integer k = 100; k < 108; ++k)
        EXPECT_LT(Depth(static_cast<Integer>(108)), Depth(k)) << "the own second row lies behind";
    }
  }
}

class RiversBothScales : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    SeatTable(GetParam());
  }
};

TEST_P(RiversBothScales, TheNinthTileGoesBackToTheRowsStart) {
  for (Byte d = 0; d <= 3; ++d) {
    NewHand();
    const HandInfo& river = custom(d);
    // A row is checked only against the river's start, which holds at either scale.
    const Point start{double(river.riverLeft), double(river.riverTop)};
    for (Integer k = 0; k < 9; ++k) {
      Waiting(d, static_cast<Integer>(100 + k));
      Turn(kRightSeat, 1);
    }
    // The own and opposite rows run across, the side rows along the side.
    const bool across = d == 0 || d == 2;
    // The ninth tile must be back at the start along the row's running axis and off it on the
    // other axis. The eighth must still differ along the running axis.
    const Point ninth = At(108);
    EXPECT_DOUBLE_EQ(across ? ninth.left : ninth.top, across ? start.left : start.top)
        << "seat " << int{d};
    EXPECT_NE(across ? ninth.top : ninth.left, across ? start.top : start.left)
        << "seat " << int{d};
    const Point eighth = At(107);
    EXPECT_NE(across ? eighth.left : eighth.top, across ? start.left : start.top)
        << "seat " << int{d} << ": the eighth still in the first row";
  }
}

INSTANTIATE_TEST_SUITE_P(BothScales, RiversBothScales, ::testing::Values(1.0f, kSmall));

TEST_F(Turns, RightSeatRowsLieInFrontOfEarlierRowsAndEarlierTilesInFront) {
  for (Integer k = 0; k < 26; ++k) {
    Waiting(3, static_cast<Integer>(100 + k));
    Turn(kOppositeSeat, 1);
  }
  auto depth = [](Integer k) { return Depth(static_cast<Integer>(100 + k)); };
  // Within each row of eight, each tile has a greater depth than the next. From the second row on,
  // every tile also lies in front of the last tile of the row before.
  for (Integer row = 0; row < 3; ++row) {
    for (Integer k = 8 * row; k < 8 * row + 7; ++k)
      EXPECT_GT(depth(k), depth(static_cast<Integer>(k + 1))) << "tile " << k;
    if (row > 0) {
      for (Integer k = 8 * row; k < 8 * row + 8; ++k)
        EXPECT_GT(depth(k), depth(static_cast<Integer>(8 * row - 1))) << "tile " << k;
    }
  }
  // Beyond the 24 the list keeps, tiles are still filed; nothing fails.
  EXPECT_EQ(g_rightRiverNum, 24);
  // Pictures 124 and 125 are the 25th and 26th discards. They still open a fourth row, 3 * 43 =
  // 129 left of 758, and step 5 left and 18 up.
  EXPECT_EQ(At(124), (Point{758 - 3 * 43, 438}));
  EXPECT_EQ(At(125), (Point{758 - 3 * 43 - 5, 438 - 18}));
  EXPECT_FALSE(platform->ended);
}

TEST_F(Turns, AnOwnDealFramePlacesFourUnsortedTilesFromTheWallInSlotOrder) {
  struct Case {
    Integer head;
    std::vector<Integer> images;
    Integer after;
  };
  // From head 142 the four pictures wrap after 143 to 0 and 1, and the head ends at 2. From head 0
  // it ends at 4.
  for (const Case& c : {Case{0, {0, 1, 2, 3}, 4}, Case{142, {142, 143, 0, 1}, 2}}) {
    NewHand();
    g_wallHead = c.head;
    // 0x189 must come back as 0x89. The deal frame keeps the four tiles in slot order, unsorted.
    Turn(kOwnSeat, 4, {0x45, 0x12, 0x189, 0x31});
    EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x45, 0x12, 0x89, 0x31}));
    const HandInfo& own = custom(0);
    for (Integer k = 0; k < 4; ++k) {
      const Integer image = own.mj(4 + k).image;
      EXPECT_EQ(image, c.images[static_cast<std::size_t>(k)]);
      EXPECT_DOUBLE_EQ(MainForm().MJ_Image(image).Left(), own.handX + (4 + k) * 48);
      EXPECT_DOUBLE_EQ(MainForm().MJ_Image(image).Top(), own.handY);
      EXPECT_DOUBLE_EQ(MainForm().MJ_Image(image).Height(), 78);
    }
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(own.mj(4).image)), TilePicture(144 + 18 + 4));
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(own.mj(6).image)), TilePicture(144 + 27 + 8));
    EXPECT_EQ(g_wallHead, c.after);
  }
}

TEST_F(Turns, AnotherSeatsDealFrameIsFourBacksClosedUp) {
  // The right seat's deal frame takes pictures 0 to 3 from the head but stores code 0 in each
  // slot, showing only backs.
  Turn(kRightSeat, 4, {0x45, 0x12, 0x89, 0x31});
  const HandInfo& right = custom(3);
  ASSERT_EQ(right.sum, 4);
  for (Integer k = 0; k < 4; ++k) {
    const PaiInfo& slot = right.mj(4 + k);
    EXPECT_EQ(slot.image, k);
    EXPECT_EQ(slot.pai, 0);
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(k)), TilePicture(115));
  }
  // Up the right side, each tile half a width higher and 5 to the left, the upper ones behind.
  for (Integer k = 0; k < 3; ++k) {
    // Each back stands 17.5 higher, half of 35, and 5 to the left of the one before, with a
    // greater depth.
    EXPECT_DOUBLE_EQ(At(k).top - At(static_cast<Integer>(k + 1)).top, 17.5);
    EXPECT_DOUBLE_EQ(At(k).left - At(static_cast<Integer>(k + 1)).left, 5);
    EXPECT_GT(Depth(k), Depth(static_cast<Integer>(k + 1)));
  }
  EXPECT_EQ(g_wallHead, 4);
}

TEST_F(Turns, AnotherSeatsNewestBackStandsApartOnlyWhenADiscardIsDue) {
  struct Case {
    Integer phase, before;
    double gap;  // between the last two backs of the left row
  };
  // Only phase 1 with thirteen tiles already held sets the newest back 10 further apart, giving
  // 27.5. Twelve tiles, or phase 0, give the plain 17.5 step.
  for (const Case c : {Case{1, 13, 17.5 + 10}, Case{1, 12, 17.5}, Case{0, 13, 17.5}}) {
    NewHand();
    HandInfo& left = custom(1);
    for (Integer k = 0; k < c.before; ++k)
      left.mj(4 + k) = PaiInfo{TYP_HAND, 0, static_cast<Integer>(100 + k)};
    left.sum = c.before;
    g_handPhase = c.phase;
    Turn(kLeftSeat, 1);
    // The drawn back takes picture 0 from the head and goes in slot 4 + before, right after the
    // existing tiles.
    EXPECT_EQ(left.mj(4 + c.before).image, 0);
    EXPECT_DOUBLE_EQ(At(0).top - At(static_cast<Integer>(100 + c.before - 1)).top, c.gap)
        << "phase " << c.phase << ", " << c.before << " tiles before";
    EXPECT_EQ(g_turnMode, 1);
  }
}

// A tail draw into a row that already reaches its last slot is dropped, and the wall's tail
// with it: the picture it would have taken stays for the next tail draw.
TEST_F(Turns, ATailDrawDroppedFromAFullRowLeavesTheTailAlone) {
  struct Case {
    Byte seat;
    Integer rel;
    Integer firstImage, freeImage, tail;
  };
  for (const Case c : {Case{kLeftSeat, 1, -1, 0, 144}, Case{kRightSeat, 3, 0, 77, 140},
                       Case{kRightSeat, 3, 0, 0, 140}}) {
    NewHand();
    HandInfo& hand = custom(c.rel);
    // sum counts slots handStart to 30, so the row already reaches slot 30.
    hand.sum = static_cast<Integer>(31 - hand.handStart);  // up to slot 30
    for (Integer k = hand.handStart; k <= 30; ++k)
      hand.mj(k) = PaiInfo{TYP_HAND, 0, static_cast<Integer>(k - hand.handStart)};
    g_handPhase = 1;
    g_bFrontDraw = 0;
    g_bFirstImage = c.firstImage;
    g_freeImage = c.freeImage;
    g_wallTail = c.tail;
    // The tail draw has no slot to go to. The row count, the tail, g_bFirstImage and g_freeImage
    // must all keep their set values.
    Turn(c.seat, 1);
    EXPECT_EQ(hand.sum, 31 - hand.handStart) << "seat " << c.rel;
    EXPECT_EQ(g_wallTail, c.tail) << "seat " << c.rel;
    EXPECT_EQ(g_bFirstImage, c.firstImage) << "seat " << c.rel;
    EXPECT_EQ(g_freeImage, c.freeImage) << "seat " << c.rel;
  }
}

TEST_F(Turns, AWildTileBringsARaisedOwnTileDownOnTheOwnDraw) {
  for (Integer wild : {-1, 0x45}) {
    NewHand();
    GiveRow(0, {0x81, 0x82, 0x83, 0x84}, 100);
    MainForm().MJ_Image(101).SetTop(custom(0).handY - 10);
    g_wildPai = wild;
    g_handPhase = 1;
    Turn(kOwnSeat, 1, {0, 0, 0, 0x11});
    // With a wild tile set, the own draw brings the raised picture 101 back down to handY. With -1
    // it stays 10 above.
    EXPECT_DOUBLE_EQ(MainForm().MJ_Image(101).Top(), custom(0).handY - (wild > 0 ? 0 : 10));
  }
}

TEST_F(Turns, AFailureRestoresTheHallAndEndsTheProgram) {
  // The hall exists as a window under the caption g_hallCaption gives, so the failure path has a
  // window to restore.
  P().windows.insert("hall");
  g_hallCaption = "hall";
  Waiting(1, 120);
  // Filing this discard fails, and NextTurn must throw ProgramEnded and mark the platform ended.
  g_curPaiImage = 146;  // a picture that does not exist
  EXPECT_THROW(Turn(kOwnSeat, 4), plat::ProgramEnded);
  EXPECT_TRUE(platform->ended);
  bool restored = false;
  for (const plat::HallMessage& m : platform->hallReceived)
    restored = restored || (m.sent && m.msg == 0x112 && m.wParam == 0xF120);
  EXPECT_TRUE(restored);
}

}  // namespace
