// The announced operation (instruction 7): a chow's split from its partners' sources, the
// count of seen tiles, the operation applied; and the bonus-tile replacement (8) handed on.
#include <gtest/gtest.h>

#include <string>

#include "services/codes.h"
#include "state/link_state.h"
#include "state/table_state.h"
#include "support/dispatch_fixture.h"
#include "support/hand_fixture.h"

namespace {

class OperationArms : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    for (int rel = 0; rel <= 3; ++rel)
      custom(rel).seat = kSeatBits[rel];
    NewHand();
    Deal();
  }
  static void Deal() {
    GiveRow(0, {0x22, 0x23, 0x26, 0x27}, 100);
    for (Integer rel = 1; rel <= 3; ++rel)
      GiveRow(rel, {0, 0, 0, 0, 0, 0}, static_cast<Integer>(100 + 10 * rel));
    g_curPai = 0x25;
    g_curPaiImage = 60;
  }
  // A chow of the 5 of bamboo by the left seat; hi1 and hi2 are the partners' high bytes.
  static Frame Chow(int hi1, int hi2, int t1 = 0x23, int t2 = 0x24) {
    return Frame(7)
        .Seat(kLeftSeat)
        .Value(0, OP_CHI)
        .Value(1, hi1 << 8 | t1)
        .Value(2, hi2 << 8 | t2)
        .Value(3, 0x25)
        .At(kMeldSplitOffset, 7);
  }
  static Frame Operation(int seat, int op, int t1, int t2, int t3, int split) {
    return Frame(7).Seat(seat).Value(0, op).Value(1, t1).Value(2, t2).Value(3, t3).At(
        kMeldSplitOffset, split);
  }
  static int SeenTotal() {
    int total = 0;
    for (int s = 0; s <= 3; ++s)
      for (int r = 1; r <= 9; ++r)
        total += g_aiSeen(s, r);
    return total;
  }
};

TEST_F(OperationArms, AChowsSplitCountsThePartnersFromTheHand) {
  struct Case {
    int hi1, hi2;
    Byte split;
  };
  // A high nibble beside the marker does not matter; only the low one does.
  const Case cases[] = {{0, 0, 2}, {8, 0, 1}, {0, 8, 1}, {8, 8, 0}, {0x18, 0x10, 1}};
  for (Integer watch : {Integer{0}, Integer{-1}}) {
    for (const Case& c : cases) {
      NewHand();
      Deal();
      g_bWatch = watch;
      Dispatch(Chow(c.hi1, c.hi2));
      EXPECT_EQ(Msg(kMeldSplitOffset), c.split) << c.hi1 << " " << c.hi2 << " watch " << watch;
      // The split reaches the apply: the left seat used 2 - split kou tiles.
      EXPECT_EQ(useInkou(1), watch != 0 ? 0 : 2 - c.split) << c.hi1 << " " << c.hi2;
    }
  }
}

TEST_F(OperationArms, OnePartnerFromTheKouRowFindsTheOtherInTheOwnRow) {
  g_chiList(0) = 9;
  Dispatch(Chow(8, 0));
  EXPECT_EQ(g_chiList(0), 5) << "the own slot of value(1), the 3 of bamboo";
  NewHand();
  Deal();
  g_chiList(0) = 9;
  Dispatch(Chow(0, 8, 0x29, 0x24));
  EXPECT_EQ(g_chiList(0), 0) << "no 9 of bamboo in the own row";
  NewHand();
  Deal();
  g_chiList(0) = 9;
  Dispatch(Chow(0, 0));
  EXPECT_EQ(g_chiList(0), 9) << "a split of 2 looks nothing up";
}

TEST_F(OperationArms, APongKeepsTheServersSplit) {
  Dispatch(Operation(kRightSeat, OP_PENG, 0x25, 0x25, 0x25, 1));
  EXPECT_EQ(Msg(kMeldSplitOffset), 1);
  EXPECT_EQ(useInkou(3), 1);
  EXPECT_EQ(custom(3).handStart, 6);
}

TEST_F(OperationArms, MeldsAndKongsCountTheTilesTheyShow) {
  struct Case {
    const char* what;
    int op, t1, t2, t3;
    int suit, rank, seen;  // the count that grows; seen 0: none does
  };
  const Case cases[] = {
      {"a pong counts its two partners", OP_PENG, 0x85, 0x85, 0x85, 3, 5, 2},
      {"a kong of a discarded 5 of bamboo", OP_GANG, 0x25, 0x25, 0x25, 1, 5, 3},
      {"an added kong", OP_BUGANG, 0x47, 0x47, 0x47, 2, 7, 1},
      {"a concealed kong shows nothing new", OP_ANGANG, 0x25, 0x25, 0x25, 0, 0, 0},
      {"nor does a win", OP_HU, 0x25, 0x25, 0x25, 0, 0, 0},
      {"tiles of rank 0 count as rank 1 of suit index 0", OP_PENG, 0, 0, 0, 0, 1, 2},
  };
  for (const Case& c : cases) {
    NewHand();
    Deal();
    g_aiSeen.Fill(0);
    Dispatch(Operation(kOppositeSeat, c.op, c.t1, c.t2, c.t3, 2));
    EXPECT_EQ(SeenTotal(), c.seen) << c.what;
    if (c.seen != 0) {
      EXPECT_EQ(g_aiSeen(c.suit, c.rank), c.seen) << c.what;
    }
  }
  // A chow counts its two partners, each at its own rank.
  NewHand();
  Deal();
  g_aiSeen.Fill(0);
  Dispatch(Chow(0, 0));
  EXPECT_EQ(g_aiSeen(1, 3), 1);
  EXPECT_EQ(g_aiSeen(1, 4), 1);
  EXPECT_EQ(SeenTotal(), 2);
  // A spectator counts nothing.
  NewHand();
  Deal();
  g_aiSeen.Fill(0);
  g_bWatch = -1;
  Dispatch(Operation(kOppositeSeat, OP_GANG, 0x25, 0x25, 0x25, 0));
  EXPECT_EQ(SeenTotal(), 0);
}

TEST_F(OperationArms, TheBonusReplacementReachesTheTurnFlowInBothModes) {
  for (Integer watch : {Integer{0}, Integer{-1}}) {
    NewHand();
    Deal();
    g_bWatch = watch;
    // The header's seat says nothing: byte 8 names the seat that lays the tile out.
    Dispatch(Frame(8).Seat(kRightSeat).At(8, kLeftSeat).At(12, 0x18).At(13, 0x29).Value(3, 0));
    EXPECT_EQ(g_kouFlowerNum(1), 1) << watch;
    EXPECT_EQ(g_kouRowX(1), 1) << watch;
    EXPECT_EQ(g_bonusPai(1, 0), 9) << watch;
    EXPECT_EQ(custom(1).sum, 7) << watch << ": the replacement was drawn";
    EXPECT_EQ(custom(3).sum, 6) << watch;
  }
}

}  // namespace
