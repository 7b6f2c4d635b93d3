// A win announced: the hand's winner is the first one, and the own win on another seat's
// discard shows that discard face up after the own row.
#include <gtest/gtest.h>

#include <string>

#include "apply/apply_operation.h"
#include "platform/form.h"
#include "play/hand_drawing.h"
#include "results/result_forms.h"
#include "services/codes.h"
#include "support/hand_fixture.h"

namespace {

constexpr Integer kDiscard = 60;

void Win(Byte seat) {
  plat::Bounded<Integer, 0, 2> tiles;
  tiles(0) = tiles(1) = tiles(2) = 0x85;
  Integer split = 0;
  ApplyOperation(OP_HU, seat, tiles, split);
}

class Wins : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    Deal();
  }
  static void Deal() {
    // Thirteen tiles on pictures 100..112; the 5 of dots in the middle, the last discard.
    GiveRow(0, {0x81, 0x82, 0x83, 0x84, 0x86, 0x87, 0x41, 0x42, 0x43, 0x22, 0x23, 0x24, 0x85}, 100);
    DrawHand(0);
    g_curPai = 0x85;
    g_curPaiImage = kDiscard;
    Middle().Move(494, 360, 30, 36);
  }
  static plat::Image& Middle() { return MainForm().MJ_Image(kDiscard); }
  // The score sheet's names red and lists black but the winner's, both blue.
  static void ExpectWinnerColours(Integer winner) {
    Score& score = plat::TheForm<Score>();
    for (int i = 0; i <= 3; ++i) {
      EXPECT_EQ(score.ID(i).ForeColor(),
                i == winner ? plat::RgbColour(0, 0, 255) : plat::RgbColour(255, 0, 0))
          << i;
      EXPECT_EQ(score.State(i).ForeColor(), i == winner ? plat::RgbColour(0, 0, 255) : 0) << i;
    }
  }
  static void ExpectInTheMiddle() {
    EXPECT_DOUBLE_EQ(Middle().Left(), 494);
    EXPECT_DOUBLE_EQ(Middle().Top(), 360);
    EXPECT_DOUBLE_EQ(Middle().Width(), 30);
  }
};

TEST_F(Wins, AnOwnWinOnADiscardShowsItAfterTheRowFaceUp) {
  const HandInfo& own = custom(0);
  Win(kOwnSeat);
  EXPECT_EQ(g_huSeat, 0);
  ExpectWinnerColours(0);
  EXPECT_DOUBLE_EQ(Middle().Left(), MainForm().MJ_Image(112).Left() + 48);
  EXPECT_DOUBLE_EQ(Middle().Top(), own.handY);
  EXPECT_DOUBLE_EQ(Middle().Width(), 48);
  EXPECT_DOUBLE_EQ(Middle().Height(), 78);
  // The 5 of dots as the own seat lays it.
  EXPECT_EQ(PictureOf(Middle()), TilePicture(27 + 5 - 1));
  EXPECT_EQ(own.sum, 13) << "the discard never enters the own record";
  // In front of the tiles, behind the caption strip.
  MainFormT& f = MainForm();
  EXPECT_GT(Depth(kDiscard), Depth(112));
  for (const plat::Control* c :
       {static_cast<plat::Control*>(&f.imgLocation), static_cast<plat::Control*>(&f.imgword1),
        static_cast<plat::Control*>(&f.imgword2), static_cast<plat::Control*>(&f.Location)})
    EXPECT_GT(Depth(*c), Depth(kDiscard));
}

TEST_F(Wins, WithNoConcealedTileTheWinningTileLiesAfterTheMelds) {
  HandInfo& own = custom(0);
  own.sum = 0;
  own.meldEnd = 9;
  Win(kOwnSeat);
  EXPECT_DOUBLE_EQ(Middle().Left(), own.handX + (48 - 2) * (9 + 1));
  EXPECT_DOUBLE_EQ(Middle().Top(), own.handY + 29);
}

TEST_F(Wins, AnOwnWinOnItsDrawMovesNothing) {
  struct Case {
    const char* what;
    Integer sum, kou, flowers;
  };
  const Case cases[] = {
      {"fourteen concealed tiles", 14, 0, 0},
      {"eleven with four kou tiles, one a flower", 11, 4, 1},
  };
  for (const Case& c : cases) {
    NewHand();
    Deal();
    custom(0).sum = c.sum;
    g_kouTotalNum(0) = c.kou;
    g_kouFlowerNum(0) = c.flowers;
    Win(kOwnSeat);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(g_huSeat, 0);
    ExpectInTheMiddle();
    EXPECT_EQ(g_paiWidth(0), 48);
    EXPECT_EQ(g_paiHeight(0), 78);
  }
}

TEST_F(Wins, OnlyTheFirstWinOfAHandIsRecorded) {
  Win(kRightSeat);
  EXPECT_EQ(g_huSeat, 3);
  ExpectWinnerColours(3);
  ExpectInTheMiddle();
  Win(kOwnSeat);
  EXPECT_EQ(g_huSeat, 3);
  ExpectWinnerColours(3);
  ExpectInTheMiddle();
  EXPECT_EQ(g_paiWidth(0), 45) << "the meld size of the common steps stays";
  // Another seat's second win still shows its bubble.
  Win(kLeftSeat);
  EXPECT_EQ(g_huSeat, 3);
  EXPECT_TRUE(MainForm().Speak(0).Visible());
  EXPECT_EQ(g_speakIndex, 0);
}

TEST_F(Wins, AnOwnWinOnADiscardWithoutAPictureMovesNothing) {
  // A discard from an empty row is kept without a picture.
  g_curPaiImage = -1;
  const std::string shown = PictureOf(Middle());
  Win(kOwnSeat);
  EXPECT_EQ(g_huSeat, 0);
  EXPECT_FALSE(P().ended);
  ExpectInTheMiddle();
  EXPECT_EQ(PictureOf(Middle()), shown);
}

}  // namespace
