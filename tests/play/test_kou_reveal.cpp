// A kou row turned face up at the hand's end: each laid entry shows its tile, and the two
// layers that lay on each other move apart so both can be read.
#include <gtest/gtest.h>

#include <vector>

#include "play/bonus_tiles.h"
#include "play/kou_reveal.h"
#include "play/kou_row.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"

namespace {

KouRevealList Codes(std::vector<Integer> codes) {
  KouRevealList list;
  for (std::size_t i = 0; i < codes.size(); ++i)
    list(static_cast<long>(i)) = codes[i];
  return list;
}

class KouReveal : public HandTest {
 protected:
  // Another seat's row of eight backs with count of them set aside.
  static void SetAside(Integer rel, Integer count) {
    GiveRow(rel, {0, 0, 0, 0, 0, 0, 0, 0}, static_cast<Integer>(40 + 10 * rel));
    BookKouReport(rel, count, 0, 0);
  }
  static plat::Image& Entry(Integer rel, Integer e) {
    return MainForm().MJ_Image(g_kouImage(rel, e));
  }
};

TEST_F(KouReveal, TheOwnRowsUpperLayerRisesAboveTheLowerBehindIt) {
  g_windNum = 1;
  GiveRow(0, {0x11, 0x11, 0x89, 0x02, 0x23}, 100);
  ShowKouPai(0, 4, 1, 0, 0);
  KouRevealList list;
  for (Integer i = 0; i <= 20; ++i)
    list(i) = g_kouPai(0, i);
  RevealKouPai(0, list, 4);
  const double hy = custom(0).handY;
  const std::size_t wall = Depth(50);
  const Integer pictures[4] = {0, 0, 35, 181};
  for (Integer e = 0; e < 4; ++e) {
    const bool upper = e % 2 == 1;
    EXPECT_DOUBLE_EQ(Entry(0, e).Top(), upper ? hy - 10 : hy + 29) << e;
    EXPECT_EQ(Depth(Entry(0, e)) > wall, !upper) << e << ": the lower layer lies in front";
    EXPECT_EQ(PictureOf(Entry(0, e)), TilePicture(pictures[e])) << e;
    EXPECT_DOUBLE_EQ(Entry(0, e).Width(), 45);
    EXPECT_DOUBLE_EQ(Entry(0, e).Height(), 60);
  }
}

TEST_F(KouReveal, TheLeftSeatsSecondEntryLiesBesideTheFirstInFrontOfTheBonusStack) {
  SetAside(1, 2);
  ShowBonusPai(1, 2, 3);  // a flower from the hand onto the seat's bonus stack
  const Integer bonus = g_kouList10(0);
  const double left0 = Entry(1, 0).Left();
  RevealKouPai(1, Codes({0x26, 0x15}), 2);
  EXPECT_DOUBLE_EQ(Entry(1, 0).Left(), left0 - 20);
  EXPECT_DOUBLE_EQ(Entry(1, 1).Left(), Entry(1, 0).Left() + 38);
  EXPECT_DOUBLE_EQ(Entry(1, 1).Top(), Entry(1, 0).Top());
  EXPECT_GT(Depth(Entry(1, 1)), Depth(Entry(1, 0)));
  EXPECT_GT(Depth(Entry(1, 0)), Depth(bonus));
  EXPECT_EQ(PictureOf(Entry(1, 0)), TilePicture(50));
  EXPECT_EQ(PictureOf(Entry(1, 1)), TilePicture(40));
}

class OppositeKouReveal : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    SeatTable(GetParam());
    NewHand();
  }
};

TEST_P(OppositeKouReveal, TheSecondEntryLiesBelowTheFirst) {
  const double scale = GetParam();
  GiveRow(2, {0, 0, 0, 0, 0, 0, 0, 0}, 60);
  BookKouReport(2, 2, 0, 0);
  plat::Image& first = MainForm().MJ_Image(g_kouImage(2, 0));
  plat::Image& second = MainForm().MJ_Image(g_kouImage(2, 1));
  const double left0 = first.Left();
  const double top0 = first.Top();
  RevealKouPai(2, Codes({0x26, 0x27}), 2);
  EXPECT_DOUBLE_EQ(first.Left(), left0);
  EXPECT_DOUBLE_EQ(first.Top(), top0);
  EXPECT_DOUBLE_EQ(second.Top(), top0 + 25 * scale);
  EXPECT_DOUBLE_EQ(second.Width(), scale == 1.0 ? 34 : 27);
  EXPECT_DOUBLE_EQ(second.Height(), scale == 1.0 ? 40 : 31);
}

INSTANTIATE_TEST_SUITE_P(BothScales, OppositeKouReveal, ::testing::Values(1.0f, 0.78125f));

TEST_F(KouReveal, OnlyLaidEntriesWithACodeChange) {
  SetAside(2, 2);
  const plat::Image& wall0 = MainForm().MJ_Image(0);
  const std::string wall0Picture = PictureOf(wall0);
  const double wall0Left = wall0.Left();
  const std::string back = PictureOf(Entry(2, 0));
  const double left0 = Entry(2, 0).Left();
  const double top0 = Entry(2, 0).Top();
  g_paiWidth.Fill(7);

  RevealKouPai(2, Codes({0x26, 0x27}), 0);
  EXPECT_EQ(PictureOf(Entry(2, 0)), back) << "count 0 changes nothing";
  EXPECT_EQ(g_paiWidth(2), 7) << "not even the tile sizes";

  // Entries never laid (beyond the row, or past its last entry) leave picture 0 alone; an
  // entry without a revealed code keeps its back and its place.
  RevealKouPai(2, Codes({0, 0x27, 0x28, 0x29}), 30);
  EXPECT_EQ(PictureOf(wall0), wall0Picture);
  EXPECT_DOUBLE_EQ(wall0.Left(), wall0Left);
  EXPECT_EQ(PictureOf(Entry(2, 0)), back);
  EXPECT_DOUBLE_EQ(Entry(2, 0).Left(), left0);
  EXPECT_DOUBLE_EQ(Entry(2, 0).Top(), top0);
  EXPECT_EQ(PictureOf(Entry(2, 1)), TilePicture(87));
  EXPECT_DOUBLE_EQ(Entry(2, 1).Top(), top0 + 25);
}

}  // namespace
