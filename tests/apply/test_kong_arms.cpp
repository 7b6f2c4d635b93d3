// The announced kongs: another seat's kong of a discard and concealed kong laid beside its
// row with the fourth tile on top, the kou copies that stand for tiles, the added kong onto
// a pong, the own kongs handed to the own meld updates and their counters, the records the
// score sheet reads, the replacement draw from the wall's tail, and the rows with no tile
// left to give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apply/apply_operation.h"
#include "platform/failure.h"
#include "play/claim_requests.h"
#include "play/hand_drawing.h"
#include "play/hand_records.h"
#include "play/turn.h"
#include "services/codes.h"
#include "services/pictures.h"
#include "services/sound.h"
#include "support/hand_fixture.h"

namespace {

constexpr Integer kClaimed = 60;  // the discard in the middle of the table
constexpr Integer kTile = 0x25;   // 5 of bamboo
Integer FirstImage(Integer rel, int k = 0) {
  return static_cast<Integer>(100 + 10 * rel + k);
}

void Apply(Integer op, Byte seat, Integer tile, Integer split) {
  plat::Bounded<Integer, 0, 2> tiles;
  tiles.Fill(tile);
  ApplyOperation(op, seat, tiles, split);
}

class KongArms : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    P().windows.insert("hall");
    g_hallCaption = "hall";
    g_bSound = 0;
    Deal();
  }
  // Six tiles in every row, drawn at their places; the claimable 5 of bamboo in the middle.
  void Deal() {
    GiveRow(0, {0x21, 0x22, kTile, kTile, kTile, 0x27}, FirstImage(0));
    for (Integer rel = 1; rel <= 3; ++rel)
      GiveRow(rel, {0, 0, 0, 0, 0, 0}, FirstImage(rel));
    for (Integer rel = 0; rel <= 3; ++rel)
      DrawHand(rel);
    g_curPai = kTile;
    g_curPaiImage = kClaimed;
    MainForm().MJ_Image(kClaimed).Move(494, 360, 30, 36);
  }
  // A new hand, with the records the wall building clears at a hand's start.
  void Fresh() {
    NewHand();
    g_anGangNum = 0;
    g_meldNum.Fill(0);
    Deal();
  }
  bool HallRestored() const {
    for (const plat::HallMessage& m : platform->hallReceived)
      if (m.sent && m.msg == 0x112 && m.wParam == 0xF120) return true;
    return false;
  }
  static plat::Image& Picture(Integer image) { return MainForm().MJ_Image(image); }
  // The own row of these codes from slot 4, on pictures 100.., drawn standing.
  static void OwnRow(const std::vector<Integer>& codes) {
    HandInfo& own = custom(0);
    Integer slot = own.handStart;
    for (Integer code : codes) {
      own.mj(slot) = PaiInfo{TYP_HAND, code, FirstImage(0, slot - own.handStart)};
      ++slot;
    }
    own.sum = static_cast<Integer>(codes.size());
    DrawHand(0);
  }
  static plat::Image& SlotPicture(Integer rel, Integer slot) {
    return Picture(custom(rel).mj(slot).image);
  }
  // The tile's face and the lying back in the view of seat rel.
  static std::string Face(Integer rel, Integer tile = kTile) {
    return TilePicture(PaiPictureIndex(tile, rel));
  }
  static std::string Back(Integer rel) { return TilePicture(static_cast<Integer>(36 * rel + 8)); }
};

// Where the chow and pong lay another seat's meld slot j.
struct Spot {
  double left, top;
};
Spot MeldSpot(Integer rel, Integer j) {
  const HandInfo& hand = custom(rel);
  const double w = g_paiWidth(rel);
  const double h = g_paiHeight(rel);
  const Spot spots[] = {{0, 0},
                        {hand.handX - 5.0 * j, hand.handY + (h - 17) * j},
                        {hand.handX - w * j, static_cast<double>(hand.handY)},
                        {hand.handX - 5.0 * j - 10, hand.handY - (h - 17) * j}};
  return spots[rel];
}

TEST_F(KongArms, AnotherSeatsKongOfADiscardTakesThreeRowTilesAndTheDiscardOnTop) {
  for (Integer rel = 1; rel <= 3; ++rel) {
    Fresh();
    Apply(OP_GANG, kSeatBits[rel], kTile, 0);
    SCOPED_TRACE(rel);
    const HandInfo& hand = custom(rel);
    // Slots 2..4 from the row's third, second and first tiles, face up.
    const Integer meld[] = {FirstImage(rel, 2), FirstImage(rel, 1), FirstImage(rel)};
    for (Integer j = 2; j <= 4; ++j) {
      EXPECT_EQ(hand.mj(j).image, meld[j - 2]);
      const plat::Image& p = Picture(meld[j - 2]);
      EXPECT_EQ(PictureOf(p), Face(rel)) << j;
      EXPECT_DOUBLE_EQ(p.Left(), MeldSpot(rel, j).left) << j;
      EXPECT_DOUBLE_EQ(p.Top(), MeldSpot(rel, j).top) << j;
      EXPECT_DOUBLE_EQ(p.Width(), g_paiWidth(rel)) << j;
      EXPECT_DOUBLE_EQ(p.Height(), g_paiHeight(rel)) << j;
    }
    // The discard 18 pixels above the middle tile.
    const plat::Image& claimed = Picture(kClaimed);
    EXPECT_EQ(PictureOf(claimed), Face(rel));
    EXPECT_DOUBLE_EQ(claimed.Left(), SlotPicture(rel, 3).Left());
    EXPECT_DOUBLE_EQ(claimed.Top(), SlotPicture(rel, 3).Top() - 18);
    EXPECT_DOUBLE_EQ(claimed.Width(), g_paiWidth(rel));
    if (rel == 1) {
      EXPECT_GT(Depth(kClaimed), Depth(meld[2]));
    }
    EXPECT_EQ(hand.sum, 3);
    EXPECT_EQ(hand.handStart, 7);
    EXPECT_EQ(hand.meldEnd, 7);
    EXPECT_EQ(g_mingGangNum, 1);
    EXPECT_EQ(g_mingGangKind(0, rel), 1);
    EXPECT_EQ(g_mingGangTile(0), kTile);
    EXPECT_EQ(g_bFrontDraw, 0);
    EXPECT_EQ(g_bAfterKong, TRUE16);
    EXPECT_EQ(g_curPaiImage, kClaimed);
  }
}

TEST_F(KongArms, AnotherSeatsConcealedKongLiesFaceDownAndIsRecorded) {
  for (Integer rel = 1; rel <= 3; ++rel) {
    Fresh();
    g_anGangNum = 1;
    Apply(OP_ANGANG, kSeatBits[rel], kTile, 0);
    SCOPED_TRACE(rel);
    const HandInfo& hand = custom(rel);
    // The fourth tile was the row's last.
    const Integer fourth = FirstImage(rel, 5);
    EXPECT_EQ(g_curPaiImage, fourth);
    for (Integer image : {FirstImage(rel), FirstImage(rel, 1), FirstImage(rel, 2), fourth})
      EXPECT_EQ(PictureOf(Picture(image)), Back(rel)) << image;
    EXPECT_DOUBLE_EQ(Picture(fourth).Left(), SlotPicture(rel, 3).Left());
    EXPECT_DOUBLE_EQ(Picture(fourth).Top(), SlotPicture(rel, 3).Top() - 18);
    EXPECT_EQ(hand.sum, 2);
    EXPECT_EQ(hand.handStart, 7);
    EXPECT_EQ(hand.meldEnd, 7);
    EXPECT_EQ(g_anGangNum, 2);
    EXPECT_EQ(g_anGangImage(1), fourth);
    EXPECT_EQ(g_anGangPai(1), kTile);
    EXPECT_EQ(g_anGangSeat(1), rel);
    EXPECT_EQ(g_mingGangKind(0, rel), 3);
  }
}

TEST_F(KongArms, ThreeKouCopiesLeaveOnlyTheFourthTileToLay) {
  for (Integer op : {OP_GANG, OP_ANGANG}) {
    for (Integer rel = 1; rel <= 3; ++rel) {
      Fresh();
      Apply(op, kSeatBits[rel], kTile, 3);
      SCOPED_TRACE(testing::Message() << op << " seat " << rel);
      const HandInfo& hand = custom(rel);
      const Integer fourth = op == OP_GANG ? kClaimed : FirstImage(rel, 5);
      const plat::Image& p = Picture(fourth);
      EXPECT_DOUBLE_EQ(p.Left(), MeldSpot(rel, 2).left);
      EXPECT_DOUBLE_EQ(p.Top(), MeldSpot(rel, 2).top);
      EXPECT_EQ(PictureOf(p), op == OP_GANG ? Face(rel) : Back(rel));
      for (int k = 0; k < 5; ++k)
        EXPECT_EQ(hand.mj(static_cast<Integer>(4 + k)).image, FirstImage(rel, k));
      EXPECT_EQ(hand.sum, op == OP_GANG ? 6 : 5);
      EXPECT_EQ(hand.handStart, 4);
      EXPECT_EQ(hand.meldEnd, 5);
      EXPECT_EQ(useInkou(rel), 3);
    }
  }
}

TEST_F(KongArms, FourKouCopiesOnlyMoveTheRowForItsNewOffset) {
  struct Case {
    Integer rel;
    Integer split;
    Integer dealer;
    double lastRise;  // how far up the last tile moved (side seats)
    Integer meldNum;
  };
  const Case cases[] = {
      {1, 4, FALSE16, 27.5, 1},  {1, 4, TRUE16, 17.5, 1}, {3, 4, FALSE16, -27.5, 1},
      {3, 5, FALSE16, -27.5, 0}, {2, 4, FALSE16, 0, 1},
  };
  for (const Case& c : cases) {
    Fresh();
    HandInfo& hand = custom(c.rel);
    hand.dealer = c.dealer;
    std::vector<Spot> before;
    for (int k = 0; k < 6; ++k)
      before.push_back({Picture(FirstImage(c.rel, k)).Left(), Picture(FirstImage(c.rel, k)).Top()});
    const std::string picture = PictureOf(Picture(FirstImage(c.rel, 5)));
    Apply(OP_ANGANG, kSeatBits[c.rel], kTile, c.split);
    SCOPED_TRACE(testing::Message() << "seat " << c.rel << " split " << c.split);
    EXPECT_EQ(g_meldNum(c.rel), c.meldNum);
    EXPECT_EQ(useInkou(c.rel), 4);
    EXPECT_EQ(hand.sum, 6);
    EXPECT_EQ(hand.handStart, 4);
    EXPECT_EQ(hand.meldEnd, 4);
    // The marker of the kong is the row's last tile, which stays.
    EXPECT_EQ(g_anGangImage(0), FirstImage(c.rel, 5));
    EXPECT_EQ(PictureOf(Picture(FirstImage(c.rel, 5))), picture);
    if (c.rel == 2) {
      const plat::Image& last = Picture(FirstImage(2, 5));
      EXPECT_DOUBLE_EQ(last.Top(), hand.handY);
      EXPECT_DOUBLE_EQ(last.Left(), Picture(FirstImage(2)).Left() + last.Width());
      continue;
    }
    for (int k = 0; k < 6; ++k) {
      const plat::Image& p = Picture(FirstImage(c.rel, k));
      const double rise = k == 5 ? c.lastRise : (c.rel == 1 ? 17.5 : -17.5);
      EXPECT_DOUBLE_EQ(p.Left(), before[static_cast<std::size_t>(k)].left - 5) << k;
      EXPECT_DOUBLE_EQ(p.Top(), before[static_cast<std::size_t>(k)].top - rise) << k;
    }
  }
}

TEST_F(KongArms, OwnKongsGoToTheOwnUpdatesAndThenMoveTheOwnCounters) {
  struct Case {
    const char* what;
    Integer op;
    std::vector<Integer> row;  // from slot 4, the kong's tiles from slot 6
    Integer kou;               // kou copies of the kong's tile set aside
    Integer split;             // byte 17 as announced
    Integer sum, handStart, meldEnd, meldNum;
    Integer inKou;  // copies the kong counts as set aside
  };
  const Integer t = kTile;
  const Case cases[] = {
      {"kong of a discard", OP_GANG, {0x21, 0x22, t, t, t, 0x27, 0x28}, 0, 0, 4, 7, 6, 0, 0},
      {"concealed kong", OP_ANGANG, {0x21, 0x22, t, t, t, t, 0x28}, 0, 0, 3, 7, 6, 0, 0},
      {"concealed kong of one kou copy",
       OP_ANGANG,
       {0x21, 0x22, t, t, t, 0x27, 0x28},
       1,
       1,
       4,
       6,
       5,
       0,
       1},
      {"four kou copies", OP_ANGANG, {0x21, 0x22, 0x27, 0x28}, 4, 4, 4, 4, 3, 1, 4},
      // The byte says nothing came from the row: the kong counts three kou copies, and the
      // row and the own counters stay.
      {"a byte past 4", OP_GANG, {0x21, 0x22, t, t, t, 0x27, 0x28}, 0, 5, 7, 4, 3, 0, 3},
  };
  for (const Case& c : cases) {
    Fresh();
    OwnRow(c.row);
    g_kouRule = c.kou > 0 ? 1 : 0;
    g_kouTotalNum(0) = c.kou;
    for (Integer i = 0; i < c.kou; ++i)
      g_kouPai(0, i) = kTile;
    // The slot the search leaves, or the code under the kou rule.
    g_gangList(0) = c.kou > 0 && c.op == OP_ANGANG ? kTile : Integer{6};
    if (c.op == OP_GANG)
      Send_GangPai_1(g_gangList(0));
    else
      Send_AnGang(g_gangList(0));
    Apply(c.op, kOwnSeat, kTile, c.split);
    const HandInfo& own = custom(0);
    EXPECT_EQ(own.sum, c.sum) << c.what;
    EXPECT_EQ(own.handStart, c.handStart) << c.what;
    EXPECT_EQ(own.meldEnd, c.meldEnd) << c.what;
    EXPECT_EQ(g_meldNum(0), c.meldNum) << c.what;
    EXPECT_EQ(g_mingGangKind(0, 0), c.op == OP_GANG ? 1 : 3) << c.what;
    EXPECT_EQ(useInkou(0), c.inKou) << c.what;
    EXPECT_FALSE(P().ended) << c.what;
    EXPECT_EQ(g_bFrontDraw, 0) << c.what;
  }
}

TEST_F(KongArms, TheDrawAfterAKongComesFromTheWallsTail) {
  for (Integer rel : {0, 2}) {
    Fresh();
    g_handPhase = 1;
    GiveRow(rel, {0x21, 0x22, kTile, kTile, kTile, 0x27, 0x28}, FirstImage(rel));
    DrawHand(rel);
    g_gangList(0) = 6;
    if (rel == 0) Send_GangPai_1(6);
    Apply(OP_GANG, kSeatBits[rel], kTile, 0);
    const Integer tail = g_wallTail;
    const Integer head = g_wallHead;
    plat::Bounded<Integer, 0, 3> drawn;
    drawn.Fill(0);
    drawn(3) = rel == 0 ? 0x31 : 0;
    WireFrame frame;
    frame.Fill(0);
    NextTurn(kSeatBits[rel], 1, drawn, frame);
    SCOPED_TRACE(rel);
    const HandInfo& hand = custom(rel);
    const Integer last = static_cast<Integer>(hand.handStart + hand.sum - 1);
    EXPECT_EQ(hand.mj(last).image, tail);
    EXPECT_EQ(g_wallHead, head);
    EXPECT_EQ(g_bFrontDraw, TRUE16);
    if (rel == 0) {
      // The own tile stands half a tile apart from the row.
      EXPECT_DOUBLE_EQ(Picture(tail).Left() - SlotPicture(0, static_cast<Integer>(last - 1)).Left(),
                       1.5 * g_paiWidth(0));
    }
  }
}

TEST_F(KongArms, AnotherSeatsAddedKongStandsOnItsPong) {
  struct Case {
    Integer rel;
    Integer pongSplit;  // partners of the pong from the row
    Integer under;      // the pong's slot the added tile stands over
  };
  const Case cases[] = {{1, 2, 3}, {2, 2, 3}, {3, 2, 3}, {2, 0, 2}, {3, 0, 2}};
  for (const Case& c : cases) {
    Fresh();
    Apply(OP_PENG, kSeatBits[c.rel], kTile, c.pongSplit);
    HandInfo& hand = custom(c.rel);
    const Integer meldEnd = hand.meldEnd;
    const Integer handStart = hand.handStart;
    const Integer sum = hand.sum;
    const Integer last = hand.mj(handStart + sum - 1).image;
    Apply(OP_BUGANG, kSeatBits[c.rel], kTile, 0);
    SCOPED_TRACE(testing::Message() << "seat " << c.rel << " pong split " << c.pongSplit);
    EXPECT_EQ(hand.sum, sum - 1);
    EXPECT_EQ(hand.meldEnd, meldEnd);
    EXPECT_EQ(hand.handStart, handStart);
    EXPECT_EQ(hand.mj(meldEnd - 2).image, last);
    EXPECT_EQ(g_curPaiImage, last);
    EXPECT_EQ(g_curPai, kTile);
    const plat::Image& p = Picture(last);
    const plat::Image& under = SlotPicture(c.rel, c.under);
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(PictureOf(p), Face(c.rel));
    const double rise = c.rel == 2 ? 18 : 17;
    if (c.rel == 2) {
      EXPECT_DOUBLE_EQ(p.Left(), under.Left());
      EXPECT_DOUBLE_EQ(p.Top(), hand.handY - rise);
    } else {
      EXPECT_DOUBLE_EQ(p.Left(), under.Left());
      EXPECT_DOUBLE_EQ(p.Top(), under.Top() - rise);
    }
    EXPECT_DOUBLE_EQ(p.Width(), g_paiWidth(c.rel));
    EXPECT_EQ(g_mingGangKind(1, c.rel), 0);
    EXPECT_EQ(g_mingGangKind(0, c.rel), 2);
    EXPECT_EQ(g_mingGangTile(0), kTile);
  }
}

TEST_F(KongArms, ASingleTileKongOfAnotherSeatKeepsItsPlace) {
  for (Integer rel = 1; rel <= 3; ++rel) {
    Fresh();
    const Integer last = FirstImage(rel, 5);
    const double left = Picture(last).Left();
    const double top = Picture(last).Top();
    const std::string picture = PictureOf(Picture(last));
    Apply(OP_BUGANG, kSeatBits[rel], 0x15, 0);
    SCOPED_TRACE(rel);
    const plat::Image& p = Picture(last);
    EXPECT_TRUE(p.Visible());
    EXPECT_DOUBLE_EQ(p.Left(), left);
    EXPECT_DOUBLE_EQ(p.Top(), top);
    EXPECT_DOUBLE_EQ(p.Width(), g_paiWidth(rel));
    EXPECT_EQ(PictureOf(p), picture);
    EXPECT_EQ(custom(rel).sum, 5);
    EXPECT_EQ(g_curPai, 0x15);
    EXPECT_EQ(g_curPaiImage, last);
    EXPECT_EQ(g_mingGangKind(0, rel), 2);
  }
}

TEST_F(KongArms, AnAddedKongFromTheKouRowMovesOnlyTheLastRowTile) {
  const double moves[][2] = {{0, 0}, {0, -10}, {10, 0}, {0, 10}};  // left, top
  for (Integer rel = 1; rel <= 3; ++rel) {
    Fresh();
    const plat::Image& last = Picture(FirstImage(rel, 5));
    const double left = last.Left();
    const double top = last.Top();
    Apply(OP_BUGANG, kSeatBits[rel], kTile, 1);
    SCOPED_TRACE(rel);
    EXPECT_DOUBLE_EQ(last.Left(), left + moves[rel][0]);
    EXPECT_DOUBLE_EQ(last.Top(), top + moves[rel][1]);
    EXPECT_EQ(useInkou(rel), 1);
    EXPECT_EQ(custom(rel).sum, 6);
    EXPECT_EQ(g_curPaiImage, kClaimed);
  }
}

TEST_F(KongArms, OwnAddedKongs) {
  // The own pong of 5 of bamboo in exposed slots 1..3, a chow holding one in 4..6.
  const auto meld = [] {
    HandInfo& own = custom(0);
    for (Integer q = 1; q <= 3; ++q)
      own.mj(q) = PaiInfo{TYP_PENG, kTile, static_cast<Integer>(60 + q)};
    for (Integer q = 4; q <= 6; ++q)
      own.mj(q) =
          PaiInfo{TYP_CHI, static_cast<Integer>(0x23 + q - 4), static_cast<Integer>(60 + q)};
    own.meldEnd = 9;
    own.handStart = 10;
    GiveRow(0, {0x21, kTile, 0x27}, FirstImage(0));
    DrawHand(0);
  };
  // From the kou row: every meld slot of the tile is marked, nothing moves.
  meld();
  g_gangKou(0) = 1;
  const double left = SlotPicture(0, 11).Left();
  Apply(OP_BUGANG, kOwnSeat, kTile, 1);
  const HandInfo& own = custom(0);
  for (Integer q = 1; q <= 6; ++q)
    EXPECT_EQ(own.mj(q).typ, q <= 3 || q == 6 ? TYP_BUGANG : TYP_CHI) << q;
  EXPECT_EQ(useInkou(0), 1);
  EXPECT_EQ(own.sum, 3);
  EXPECT_EQ(g_curPaiImage, kClaimed);
  EXPECT_DOUBLE_EQ(SlotPicture(0, 11).Left(), left);

  // From the row: the tile lies over the pong's second tile.
  Fresh();
  meld();
  g_gangKou(0) = 0;
  g_gangList(0) = 11;
  Apply(OP_BUGANG, kOwnSeat, kTile, 0);
  const Integer added = FirstImage(0, 1);
  EXPECT_EQ(g_curPaiImage, added);
  EXPECT_EQ(own.sum, 2);
  EXPECT_EQ(own.meldEnd, 9);
  EXPECT_EQ(own.handStart, 10);
  const plat::Image& p = Picture(added);
  EXPECT_DOUBLE_EQ(p.Left(), Picture(62).Left());
  EXPECT_DOUBLE_EQ(p.Top(), own.handY + 11);
  EXPECT_DOUBLE_EQ(p.Width(), 45);
  EXPECT_DOUBLE_EQ(p.Height(), 60);
  EXPECT_EQ(PictureOf(p), Face(0));
  EXPECT_EQ(g_mingGangKind(0, 0), 2);

  // A single-tile kong of the own row: the tile leaves it and stays where it stood.
  Fresh();
  GiveRow(0, {0x15, 0x21, 0x27}, FirstImage(0));
  DrawHand(0);
  const double where = Picture(FirstImage(0)).Left();
  g_gangKou(0) = 0;
  g_gangList(0) = 4;
  Apply(OP_BUGANG, kOwnSeat, 0x15, 0);
  EXPECT_EQ(g_curPaiImage, FirstImage(0));
  EXPECT_EQ(own.sum, 2);
  EXPECT_DOUBLE_EQ(Picture(FirstImage(0)).Left(), where);
  EXPECT_EQ(g_mingGangKind(0, 0), 2);
}

TEST_F(KongArms, ARowWithNoTileLeftGivesTheKongNoPicture) {
  for (Integer op : {OP_ANGANG, OP_BUGANG}) {
    Fresh();
    custom(2).sum = 0;
    const Integer split = op == OP_ANGANG ? 3 : 0;
    Apply(op, kOppositeSeat, kTile, split);
    SCOPED_TRACE(op);
    EXPECT_FALSE(P().ended);
    EXPECT_EQ(g_curPaiImage, -1);
    EXPECT_EQ(custom(2).sum, 0);
    EXPECT_EQ(g_mingGangNum, 1);
    if (op == OP_ANGANG) {
      EXPECT_EQ(g_anGangNum, 1);
      EXPECT_EQ(g_anGangImage(0), -1);
      EXPECT_EQ(custom(2).meldEnd, 5);
    } else {
      EXPECT_EQ(g_curPai, kTile);
    }
  }
}

TEST_F(KongArms, AnEmptyRowHasNoLastTileToMoveForKouCopies) {
  struct Case {
    Integer op, split;
  };
  for (const Case& c : {Case{OP_ANGANG, 4}, Case{OP_BUGANG, 1}}) {
    Fresh();
    custom(1).sum = 0;
    Apply(c.op, kLeftSeat, kTile, c.split);
    SCOPED_TRACE(c.op);
    EXPECT_FALSE(P().ended);
    EXPECT_EQ(custom(1).sum, 0);
    EXPECT_EQ(useInkou(1), c.split);
  }
}

TEST_F(KongArms, ASeventeenthKongEndsTheProgram) {
  g_mingGangNum = 16;
  EXPECT_THROW(Apply(OP_GANG, kLeftSeat, kTile, 0), plat::ProgramEnded);
  EXPECT_TRUE(HallRestored());
}

}  // namespace
