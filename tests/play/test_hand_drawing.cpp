// Hand drawing: the four concealed rows with the newest tile apart, the meld offset's
// parity on the side rows, and the layering that makes the side rows read as standing
// tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "play/hand_drawing.h"
#include "support/hand_fixture.h"

namespace {

// Tests DrawHand, which lays out one seat's concealed row from custom(seat) and sets the standing
// sizes in g_paiWidth and g_paiHeight. It runs at full scale and at 0.78125 through the
// parameterised fixture. Row gives a seat n slots on pictures 40 + 10 * seat, all first moved to
// 10 by 10 at top 500, and Places reads each slot back as position, size and drawing depth.
// g_turnMode picks the seat whose newest tile stands apart, and g_meldNum shifts a row. Small
// sizes are full ones scaled and rounded, e.g. 48 × 0.78125 = 37.5 → 38.
constexpr float kSmall = 0.78125f;

struct Place {
  double left, top, width, height;
  std::size_t depth;
  // Defaulted equality lets whole rows be compared as vectors.
  bool operator==(const Place&) const = default;
};

class HandDrawing : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    SeatTable(GetParam());
    NewHand();
  }
  bool Small() const { return GetParam() < 1.0f; }
  double Sx() const { return GetParam(); }
  // A row of n backs (or codes: nothing here reads them) on pictures 40 + 10 * seat ...
  static void Row(Integer seat, Integer n) {
    HandInfo& hand = custom(seat);
    hand.sum = n;
    for (Integer i = 0; i < n; ++i) {
      const auto image = static_cast<Integer>(40 + 10 * seat + i);
      hand.mj(hand.handStart + i) = PaiInfo{TYP_HAND, 0, image};
      MainForm().MJ_Image(image).Move(0, 500, 10, 10);
    }
  }
  static std::vector<Place> Places(Integer seat) {
    std::vector<Place> out;
    const HandInfo& hand = custom(seat);
    for (Integer i = hand.handStart; i < hand.handStart + hand.sum; ++i) {
      const plat::Image& p = MainForm().MJ_Image(hand.mj(i).image);
      out.push_back({p.Left(), p.Top(), p.Width(), p.Height(), Depth(p)});
    }
    return out;
  }
};

// Modes 4 and -1 give the closed-up row; only the last slot moves when the mode names the seat.
// The own tile moves right by half a standing tile, the left seat's down by 10 × scale, the
// opposite's left and the right seat's up by the same amount. With n = 1 the row is just that one
// tile.
TEST_P(HandDrawing, OnlyTheNewestTileOfTheTurnSeatStandsApart) {
  struct Case {
    Integer seat;
    double dLeft, dTop;  // of the newest tile, apart against closed up
  };
  const double s = Sx();
  const Case cases[] = {
      {0, Small() ? 19.0 : 24.0, 0},  // half a standing tile
      {1, 0, 10 * s},
      {2, -10 * s, 0},
      {3, 0, -10 * s},
  };
  for (const Case& c : cases) {
    for (Integer n : {1, 5}) {
      NewHand();
      Row(c.seat, n);
      g_turnMode = 4;
      DrawHand(c.seat);
      const std::vector<Place> closed = Places(c.seat);
      g_turnMode = c.seat;
      DrawHand(c.seat);
      const std::vector<Place> apart = Places(c.seat);
      for (std::size_t i = 0; i + 1 < closed.size(); ++i)
        EXPECT_EQ(apart[i], closed[i]) << "seat " << c.seat << ", tile " << i;
      EXPECT_DOUBLE_EQ(apart.back().left - closed.back().left, c.dLeft) << "seat " << c.seat;
      EXPECT_DOUBLE_EQ(apart.back().top - closed.back().top, c.dTop) << "seat " << c.seat;
      // Closing the gap again puts the tile back.
      g_turnMode = -1;
      DrawHand(c.seat);
      EXPECT_EQ(Places(c.seat), closed) << "seat " << c.seat;
    }
  }
}

// One meld moves the own row one standing tile left and the opposite row one tile right. The side
// rows move 3 × scale left, the left row up and the right row down by half a tile. Two melds move
// them a whole tile and not sideways. For example, seat 1 at full scale moves −3 and −17.5, then 0
// and −35.
TEST_P(HandDrawing, TheMeldOffsetsParityMovesOnlyTheSideRowsSideways) {
  struct Case {
    Integer seat, meldNum;
    double dLeft, dTop;  // every tile, against g_meldNum 0
  };
  const double s = Sx();
  // Standing widths: own 48, side rows 35, opposite 36 (38, 27, 28 small).
  const double w0 = Small() ? 38 : 48, w1 = Small() ? 27 : 35, w2 = Small() ? 28 : 36;
  const Case cases[] = {
      {0, 1, -w0, 0},         {2, 1, w2, 0},  {1, 1, -3 * s, -w1 / 2},
      {3, 1, -3 * s, w1 / 2}, {1, 2, 0, -w1}, {3, 2, 0, w1},
  };
  for (const Case& c : cases) {
    NewHand();
    Row(c.seat, 4);
    g_meldNum(c.seat) = 0;
    DrawHand(c.seat);
    const std::vector<Place> even = Places(c.seat);
    g_meldNum(c.seat) = c.meldNum;
    DrawHand(c.seat);
    const std::vector<Place> moved = Places(c.seat);
    for (std::size_t i = 0; i < even.size(); ++i) {
      EXPECT_DOUBLE_EQ(moved[i].left - even[i].left, c.dLeft) << "seat " << c.seat << " tile " << i;
      EXPECT_DOUBLE_EQ(moved[i].top - even[i].top, c.dTop) << "seat " << c.seat << " tile " << i;
    }
  }
}

// With the left seat apart, a second pass puts every tile exactly where the first did.
TEST_P(HandDrawing, DrawingARowTwiceChangesNothing) {
  for (Integer seat = 0; seat <= 3; ++seat)
    Row(seat, 7);
  g_turnMode = 1;
  std::vector<std::vector<Place>> first;
  for (Integer seat = 0; seat <= 3; ++seat)
    DrawHand(seat);
  for (Integer seat = 0; seat <= 3; ++seat)
    first.push_back(Places(seat));
  for (Integer seat = 0; seat <= 3; ++seat)
    DrawHand(seat);
  for (Integer seat = 0; seat <= 3; ++seat)
    EXPECT_EQ(Places(seat), first[static_cast<std::size_t>(seat)]) << "seat " << seat;
}

TEST_P(HandDrawing, InTheSideRowsTheLowerTileCoversTheOneAboveIt) {
  for (Integer seat : {1, 3}) {
    Row(seat, 9);
    g_turnMode = seat;
    DrawHand(seat);
    std::vector<Place> places = Places(seat);
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.top < b.top; });
    // After sorting by top, each lower tile must have a greater Depth than the one above it.
    for (std::size_t i = 0; i + 1 < places.size(); ++i)
      EXPECT_LT(places[i].depth, places[i + 1].depth) << "seat " << seat << " tile " << i;
  }
}

TEST_P(HandDrawing, OnlyTheOppositeRowIsSizedAndTheOwnRowKeepsItsHeights) {
  for (Integer seat = 0; seat <= 3; ++seat)
    Row(seat, 3);
  MainForm().MJ_Image(41).SetTop(100);  // an own tile the player raised
  for (Integer seat = 0; seat <= 3; ++seat)
    DrawHand(seat);
  // Own tiles keep their tops, and the own and side rows keep their 10-pixel widths; only the
  // opposite row is resized, to 36 by 50 or 28 by 39 small.
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(41).Top(), 100);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(40).Top(), 500);
  for (Integer seat : {0, 1, 3})
    EXPECT_DOUBLE_EQ(Places(seat).front().width, 10) << "seat " << seat;
  EXPECT_DOUBLE_EQ(Places(2).front().width, Small() ? 28 : 36);
  EXPECT_DOUBLE_EQ(Places(2).front().height, Small() ? 39 : 50);
}

TEST_P(HandDrawing, ANonSeatMovesNothingButStillSetsTheStandingSizes) {
  Row(0, 3);
  const std::vector<Place> before = Places(0);
  // Filling with 1 shows that the sizes below are written even for seats -1 and 4.
  g_paiWidth.Fill(1);
  g_paiHeight.Fill(1);
  for (Integer seat : {-1, 4}) {
    DrawHand(seat);
    EXPECT_EQ(Places(0), before);
  }
  EXPECT_EQ(g_paiWidth(1), Small() ? 27 : 35);
  EXPECT_EQ(g_paiHeight(0), Small() ? 61 : 78);
}

INSTANTIATE_TEST_SUITE_P(BothScales, HandDrawing, ::testing::Values(1.0f, kSmall));

}  // namespace
