// Bonus tiles: a flower or the blank tile shown on the seat's kou row or stacked beside its
// concealed row, booked, with its bubble and voice; and the replacement always drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/bonus_tiles.h"
#include "play/hand_drawing.h"
#include "play/hand_records.h"
#include "services/codes.h"
#include "services/sound.h"
#include "support/hand_fixture.h"

namespace {

// Each seat's concealed row stands on pictures 100 + 10 * rel onwards.
Integer FirstImage(Integer rel, int k = 0) {
  // k counts along the row, so the own fifth tile, the drawn flower, is FirstImage(0, 4) = 104.
  return static_cast<Integer>(100 + 10 * rel + k);
}

// Instruction 8: seat bit, source byte (8: the kou row), rank byte, replacement tile.
WireFrame BuPai(Byte seat, int source, int rank, int tile) {
  WireFrame f;
  // Byte 3 carries the instruction; bytes 8, 12, 13 and 15 carry the fields named above, and the
  // function sets no other byte.
  f(3) = 8;
  f(8) = seat;
  f(12) = static_cast<Byte>(source);
  f(13) = static_cast<Byte>(rank);
  f(15) = static_cast<Byte>(tile);
  return f;
}

class BonusTiles : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    // The sound service is opened so that its log records each voice file the handler creates,
    // which Voices reads back.
    P().sound.Open();
    // Every seat gets the same dialect, code and sex, so each expected voice name starts with this
    // path.
    g_voicePath = "/voices/";
    for (Integer rel = 0; rel <= 3; ++rel) {
      Detail(rel).voiceDialect = "01";
      Detail(rel).voiceCode = "A";
      Detail(rel).sex = 1;
    }
    // Each test starts with all four rows drawn. Tests that run several cases call NewHand and
    // Deal again for each case.
    Deal();
  }
  // Five tiles in every row, the own one ending in a drawn flower (rank 3).
  static void Deal() {
    // The other seats' rows hold only code 0, so their tiles can be told apart only by position.
    GiveRow(0, {0x81, 0x82, 0x45, 0x46, 0x03}, FirstImage(0));
    for (Integer rel = 1; rel <= 3; ++rel)
      GiveRow(rel, {0, 0, 0, 0, 0}, FirstImage(rel));
    for (Integer rel = 0; rel <= 3; ++rel)
      DrawHand(rel);
  }
  // A kou row of n face-down entries on pictures 70 + 5 * rel onwards.
  static void KouRow(Integer rel, Integer n) {
    // KouRow(2, 4) puts the entries on pictures 80 to 83 and shows each as picture 36 * 2 + 8 =
    // 80, the face-down view expected on entry 81 below.
    g_kouRowNum(rel) = n;
    for (Integer e = 0; e < n; ++e) {
      const auto image = static_cast<Integer>(70 + 5 * rel + e);
      g_kouImage(rel, e) = image;
      ShowPaiPicture(image, static_cast<Integer>(36 * rel + 8));
    }
  }
  std::vector<std::string> Voices() const {
    std::vector<std::string> out;
    for (const std::string& line : platform->sound.log)
      if (line.rfind("create ", 0) == 0) out.push_back(line.substr(7));
    return out;
  }
  static std::string Shows(Integer image) { return PictureOf(MainForm().MJ_Image(image)); }
};

TEST_F(BonusTiles, TheOppositeSeatsBlankFromItsKouRowTurnsUpItsFirstEntry) {
  KouRow(2, 4);
  // Taken before the call. A bonus tile from the kou row leaves the concealed row alone, so only
  // the replacement adds one.
  const Integer sum = custom(2).sum;
  auto frame = BuPai(kOppositeSeat, 8, 9, 0);
  OnBuPai(frame);
  // From the kou row the opposite seat's bubble shows GIF 560, not the 563 that its hand bonus
  // shows further down.
  EXPECT_EQ(PictureOf(MainForm().tsSpeak(1)), "GIF/560");
  EXPECT_TRUE(MainForm().tsSpeak(1).Visible());
  EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v01A1009.wav"});
  EXPECT_EQ(g_kouFlowerNum(2), 1);
  EXPECT_EQ(g_kouRowX(2), 1);
  EXPECT_EQ(g_bonusPai(2, 0), 9);
  // The turned-up entry shows 179 + 9 * rel + rank, here 179 + 18 + 9 = 206. The same sum gives
  // 190 and 193 for the left seat and 182, 183 and 186 for the own seat.
  EXPECT_EQ(Shows(80), TilePicture(206));
  EXPECT_EQ(Shows(81), TilePicture(80)) << "the other entries stay face down";
  EXPECT_EQ(custom(2).sum, sum + 1) << "and the replacement is drawn";
}

TEST_F(BonusTiles, LaterKouRowBonusTilesStepOverAShownDeclaration) {
  struct Case {
    Integer fengShown;
    Integer entry;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}}) {
    NewHand();
    Deal();
    KouRow(1, 6);
    // With g_bFengShown set, the second bonus tile skips entry 1 and lands on entry 2. The first
    // tile lands on entry 0 either way.
    g_bFengShown(1) = c.fengShown;
    auto first = BuPai(kLeftSeat, 8, 2, 0);
    OnBuPai(first);
    auto second = BuPai(kLeftSeat, 8, 5, 0);
    OnBuPai(second);
    EXPECT_EQ(Shows(75), TilePicture(189 + 1)) << c.fengShown;
    EXPECT_EQ(Shows(static_cast<Integer>(75 + c.entry)), TilePicture(189 + 4)) << c.fengShown;
    // g_kouRowX counts the entries turned up: two in both cases.
    EXPECT_EQ(g_kouRowX(1), 2);
    EXPECT_EQ(g_bonusPai(1, 1), 5);
  }
}

TEST_F(BonusTiles, AFlowerFromTheOwnKouRowWasCountedWhenItWasSetAside) {
  KouRow(0, 4);
  // The preset count must stay at 1, so a flower from the own kou row is not counted again here.
  g_kouFlowerNum(0) = 1;
  auto frame = BuPai(kOwnSeat, 8, 4, 0x29);
  OnBuPai(frame);
  EXPECT_EQ(g_kouFlowerNum(0), 1);
  EXPECT_EQ(Shows(70), TilePicture(183));
  EXPECT_EQ(Voices(), std::vector<std::string>{"/voices/v01A1008.wav"});
  // All five concealed tiles stay and the replacement 0x29 makes six.
  EXPECT_EQ(custom(0).sum, 6);
}

TEST_F(BonusTiles, AnOwnFlowerFromTheHandGoesToTheStackLeftOfTheRow) {
  const HandInfo& own = custom(0);
  const Integer flower = FirstImage(0, 4);
  auto frame = BuPai(kOwnSeat, 0, 3, 0x47);
  OnBuPai(frame);
  const plat::Image& p = MainForm().MJ_Image(flower);
  // The stacked flower stands 10 pixels left of handX and 29 below handY, at 45 x 60.
  EXPECT_DOUBLE_EQ(p.Left(), own.handX - 10);
  EXPECT_DOUBLE_EQ(p.Top(), own.handY + 29);
  EXPECT_DOUBLE_EQ(p.Width(), 45);
  EXPECT_DOUBLE_EQ(p.Height(), 60);
  EXPECT_EQ(PictureOf(p), TilePicture(182));
  // g_kouLayer counts the tiles stacked for the seat. A flower from the hand leaves the kou flower
  // count at 0.
  EXPECT_EQ(g_kouLayer(0), 1);
  EXPECT_EQ(g_kouFlowerNum(0), 0);
  for (int i = 0; i <= 2; ++i)
    EXPECT_FALSE(MainForm().tsSpeak(i).Visible()) << "the own seat has no bubble";
  // The flower left the row and the replacement came in.
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x81, 0x82, 0x45, 0x46, 0x47}));
  EXPECT_FALSE(IsHandImage(flower));

  // A second one from the hand sits 22 pixels higher.
  custom(0).mj(own.handStart + 2).pai = 0x07;
  const Integer second = own.mj(own.handStart + 2).image;
  auto again = BuPai(kOwnSeat, 0, 7, 0x48);
  OnBuPai(again);
  // Each later tile stands 22 pixels higher, so this one is 29 - 22 = 7 below handY.
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(second).Top(), own.handY + 29 - 22);
  EXPECT_EQ(Shows(second), TilePicture(186));
}

TEST_F(BonusTiles, AnotherSeatsBonusFromItsHandStacksBesideItsRow) {
  struct Case {
    Integer rel;
    double dx, dy, step;  // from the row's origin; each later tile this much higher
    Integer width, height, view;
  };
  // Each seat has its own offset, size and step. The view is the rank-1 picture, so the second
  // tile, of rank 2, shows view + 1.
  const Case cases[] = {
      {1, 6, -26, 17, 45, 35, 189},
      {2, 8, 0, 16, 34, 40, 198},
      {3, 5, 36, 19, 45, 35, 207},
  };
  for (const Case& c : cases) {
    NewHand();
    Deal();
    const HandInfo& hand = custom(c.rel);
    SCOPED_TRACE(c.rel);
    std::vector<Integer> stacked;
    for (int k = 0; k < 2; ++k) {
      // The row's last tile is the one expected to be stacked, picked by position because these
      // rows hold only code 0.
      stacked.push_back(hand.mj(hand.handStart + hand.sum - 1).image);
      // kSeatBits gives the seat bit the frame carries for each relative seat. Ranks 1 and 2 come
      // in turn.
      auto frame = BuPai(kSeatBits[c.rel], 0, 1 + k, 0);
      OnBuPai(frame);
      const plat::Image& p = MainForm().MJ_Image(stacked.back());
      EXPECT_DOUBLE_EQ(p.Left(), hand.handX + c.dx);
      EXPECT_DOUBLE_EQ(p.Top(), hand.handY + c.dy - k * c.step);
      EXPECT_DOUBLE_EQ(p.Width(), c.width);
      EXPECT_DOUBLE_EQ(p.Height(), c.height);
      EXPECT_EQ(PictureOf(p), TilePicture(static_cast<Integer>(c.view + k)));
      EXPECT_EQ(hand.sum, 5) << "the bonus tile left, the replacement came";
      // The flower bubble beside the seat.
      EXPECT_EQ(PictureOf(MainForm().tsSpeak(c.rel - 1)), "GIF/" + std::to_string(561 + c.rel));
      EXPECT_TRUE(MainForm().tsSpeak(c.rel - 1).Visible());
      EXPECT_TRUE(p.Visible());
    }
    EXPECT_EQ(g_kouLayer(c.rel), 2);
    EXPECT_EQ(g_kouFlowerNum(c.rel), 0);
    // The left seat's stack is checked in g_kouList10 and in depth against its own row. For the
    // other seats only the order of the two tiles is checked.
    if (c.rel == 1) {
      EXPECT_EQ(g_kouList10(0), stacked[0]);
      EXPECT_EQ(g_kouList10(1), stacked[1]);
      EXPECT_LT(Depth(stacked[0]), Depth(stacked[1])) << "the first lies behind the later";
      EXPECT_LT(Depth(stacked[1]), Depth(hand.mj(hand.handStart).image));
    } else {
      EXPECT_GT(Depth(stacked[1]), Depth(stacked[0]));
    }
  }
}

TEST_F(BonusTiles, AFlowerTheOwnRowDoesNotHoldStacksNothing) {
  const HandInfo& own = custom(0);
  const Integer last = FirstImage(0, 4);
  // Kept so the check below can show the picture is not moved when nothing is stacked.
  const double left = MainForm().MJ_Image(last).Left();
  // The row holds flower 3, not flower 6.
  auto frame = BuPai(kOwnSeat, 0, 6, 0x47);
  // One tile still leaves the row and 0x47 comes in, but nothing is stacked: the layer stays 0 and
  // picture 104 ends hidden where it stood.
  OnBuPai(frame);
  EXPECT_EQ(g_kouLayer(0), 0);
  EXPECT_FALSE(MainForm().MJ_Image(last).Visible()) << "no stray tile beside the row";
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(last).Left(), left);
  EXPECT_EQ(own.sum, 5);
  EXPECT_EQ(OwnCodes(), (std::vector<Integer>{0x81, 0x82, 0x45, 0x46, 0x47}));
}

TEST_F(BonusTiles, AStepThatDoesNotFitIsSkippedAndTheReplacementIsStillDrawn) {
  struct Case {
    const char* what;
    Byte seat;
    int source, rank;
    void (*prepare)();
  };
  // Each case puts one step out of range: a table bound, a rank or an empty row. In every case the
  // replacement must still arrive, and pictures 0 and 85 must keep what they show.
  const Case cases[] = {
      {"an entry past the end of the kou row", kRightSeat, 8, 3,
       [] {
         // One entry on picture 85 with g_kouRowX already at 1, so the next entry to turn up lies
         // past the row's end.
         g_kouRowNum(3) = 1;
         g_kouImage(3, 0) = 85;
         g_kouRowX(3) = 1;
       }},
      {"a kou row entry beyond the table", kRightSeat, 8, 3,
       [] {
         // The count claims 30 entries and g_kouRowX points at entry 25, beyond the entries the
         // table holds.
         g_kouRowNum(3) = 30;
         g_kouRowX(3) = 25;
       }},
      {"a rank of 0", kOppositeSeat, 0, 0, [] {}},
      {"a rank of 12", kOppositeSeat, 8, 12, [] { g_kouRowNum(2) = 3; }},
      {"an eleventh tile on the left stack", kLeftSeat, 0, 2, [] { g_kouLayer(1) = 10; }},
      {"an empty row", kOppositeSeat, 0, 2, [] { custom(2).sum = 0; }},
      {"a row whose last tile has no picture", kRightSeat, 0, 2,
       [] { custom(3).mj(8).image = -1; }},
  };
  for (const Case& c : cases) {
    NewHand();
    Deal();
    // The case's setup runs after Deal so that it overrides the freshly dealt state.
    c.prepare();
    const Integer rel = RelativeSeat(c.seat);
    const Integer sum = custom(rel).sum;
    // Both pictures are read before the call, so any write to picture 0 or 85 shows up afterwards.
    const std::string wallPicture = Shows(0);
    const std::string entryPicture = Shows(85);
    auto frame = BuPai(c.seat, c.source, c.rank, 0);
    OnBuPai(frame);
    SCOPED_TRACE(c.what);
    // A bonus from the kou row, or one from an empty row, takes nothing from the concealed row;
    // otherwise one tile leaves. With sum 5 from the hand, 4 are left and 5 after the replacement.
    const Integer left = c.source == 8 || sum == 0 ? sum : static_cast<Integer>(sum - 1);
    EXPECT_EQ(custom(rel).sum, left + 1) << "the replacement was drawn";
    EXPECT_EQ(Shows(0), wallPicture);
    EXPECT_EQ(Shows(85), entryPicture);
  }
}

}  // namespace
