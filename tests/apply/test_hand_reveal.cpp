// The hands laid open at a hand's end: reveal frames filed by seat, signed words told
// apart as kou or concealed tiles, and the table opened once the last tile is in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apply/hand_reveal.h"
#include "play/bonus_tiles.h"
#include "play/kou_row.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"

namespace {

using Words = plat::Bounded<Integer, 0, 3>;

// A frame's four values as the receiver hands them on: value(0) .. value(3), each the
// 16-bit pattern read as a signed number.
Words W(int v0, int v1, int v2, int v3) {
  Words w;
  const int v[4] = {v0, v1, v2, v3};
  for (int i = 0; i < 4; ++i)
    w(i) = static_cast<Integer>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v[i])));
  return w;
}

class HandReveal : public HandTest {
 protected:
  static void Reveal(Byte seat, Words w) { ShowOtherHands(seat, w); }
  static plat::Image& Slot(Integer rel, Integer i) {
    return MainForm().MJ_Image(custom(rel).mj(custom(rel).handStart + i).image);
  }
  static std::vector<std::string> RowPictures(Integer rel, Integer n) {
    std::vector<std::string> out;
    for (Integer i = 0; i < n; ++i)
      out.push_back(PictureOf(Slot(rel, i)));
    return out;
  }
  static std::vector<std::string> Tiles(std::vector<Integer> pictures) {
    std::vector<std::string> out;
    for (Integer p : pictures)
      out.push_back(TilePicture(p));
    return out;
  }
};

TEST_F(HandReveal, TheOwnSeatsFrameOnlyRewritesTheSizes) {
  g_paiWidth.Fill(1);
  g_paiHeight.Fill(1);
  g_revealLeft.Fill(4);
  Reveal(kOwnSeat, W(0x11, 0x12, 0x13, 0x14));
  const Integer widths[4] = {48, 45, 36, 45};
  const Integer heights[4] = {60, 35, 39, 35};
  for (Integer s = 0; s <= 3; ++s) {
    EXPECT_EQ(g_paiWidth(s), widths[s]) << s;
    EXPECT_EQ(g_paiHeight(s), heights[s]) << s;
    EXPECT_EQ(g_revealLeft(s), 4) << s;
  }
  EXPECT_EQ(g_revealPai(1, 0), 0);
}

TEST_F(HandReveal, ASeatsFramesContinueItsListsLastWordFirst) {
  GiveRow(1, {0, 0, 0, 0, 0, 0}, 60);
  g_revealLeft(1) = 7;
  g_revealLeft(2) = 1;  // the table stays closed
  Reveal(kLeftSeat, W(0x11, 0x12, 0x0826, 0x13));
  Reveal(kLeftSeat, W(0x29, 0x21, 0x22, 0x23));
  const Integer concealed[7] = {0x13, 0x12, 0x11, 0x23, 0x22, 0x21, 0};
  for (Integer i = 0; i < 7; ++i) {
    EXPECT_EQ(g_revealPai(1, i), concealed[i]) << i;
    EXPECT_EQ(custom(1).mj(custom(1).handStart + i).pai, concealed[i]) << i;
  }
  EXPECT_EQ(g_kouPai(1, 0), 0x26);
  EXPECT_EQ(g_kouPai(1, 1), 0);
  EXPECT_EQ(g_revealLeft(1), 0) << "value(0) of the second frame is more than expected";
}

TEST_F(HandReveal, AWordIsAKouTileWhenItsHighByteDividedTowardZeroEndsIn8) {
  struct Case {
    int word;
    bool kou;
  };
  const Case cases[] = {{0x8800, true},  {0x8826, false}, {0x8726, true},
                        {0x8700, false}, {0x0826, true},  {0x0026, false}};
  for (const Case& c : cases) {
    NewHand();
    g_revealLeft(1) = 2;
    g_revealLeft(2) = 1;
    // The kou word after it shows where the first went: a kou tile moves it one entry on.
    Reveal(kLeftSeat, W(0, 0, 0x0831, c.word));
    if (c.kou) {
      EXPECT_EQ(g_kouPai(1, 0), c.word & 255) << std::hex << c.word;
      EXPECT_EQ(g_kouPai(1, 1), 0x31) << std::hex << c.word;
    } else {
      EXPECT_EQ(g_revealPai(1, 0), c.word & 255) << std::hex << c.word;
      EXPECT_EQ(g_kouPai(1, 0), 0x31) << std::hex << c.word;
    }
  }
}

TEST_F(HandReveal, TheLastTileInLaysTheTableOpen) {
  for (Integer watch : {Integer{0}, Integer{-1}}) {
    NewHand();
    g_revealLeft.Fill(0);
    g_bWatch = watch;
    GiveRow(0, {0x25, 0x11, 0x83}, 100);
    GiveRow(1, {0, 0, 0, 0, 0, 0, 0}, 60);
    BookKouReport(1, 2, 0, 0);
    GiveRow(3, {0, 0, 0, 0}, 80);
    // With nothing revealed the opposite row would keep a tile apart: the slot below its
    // row, which has no picture, would be painted.
    useInkou(2) = 2;
    const double rightLeft = Slot(3, 0).Left();
    const double rightTop = Slot(3, 0).Top();
    g_revealLeft(1) = 7;
    g_revealLeft(3) = 4;
    Reveal(kLeftSeat, W(0x47, 0x83, 0x0827, 0x0826));
    Reveal(kRightSeat, W(0x05, 0x22, 0x86, 0x14));
    EXPECT_EQ(g_kouActNum(1), 1) << "not open before the last tile";
    Reveal(kLeftSeat, W(0, 0x03, 0x11, 0x25));

    // Left: five tiles sorted. Right: its newest tile apart, after the sorted three.
    EXPECT_EQ(RowPictures(1, 5), Tiles({65, 60, 49, 36, 191})) << watch;
    EXPECT_EQ(RowPictures(3, 4), Tiles({140, 118, 111, 211})) << watch;
    EXPECT_DOUBLE_EQ(Slot(3, 0).Left(), rightLeft);
    EXPECT_DOUBLE_EQ(Slot(3, 0).Top(), rightTop);
    EXPECT_DOUBLE_EQ(Slot(3, 0).Width(), 45);
    EXPECT_DOUBLE_EQ(Slot(3, 0).Height(), 35);
    // The left seat's kou row face up.
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(g_kouImage(1, 0))), TilePicture(50));
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(g_kouImage(1, 1))), TilePicture(51));
    EXPECT_EQ(g_kouActNum(1), 0);
    if (watch == 0) {
      // The player's own row face up as laid tiles, where it stood.
      EXPECT_EQ(RowPictures(0, 3), Tiles({13, 0, 29}));
    } else {
      EXPECT_EQ(RowPictures(0, 3), Tiles({173, 157, 144}));
      EXPECT_DOUBLE_EQ(Slot(0, 0).Width(), 48);
      EXPECT_DOUBLE_EQ(Slot(0, 0).Height(), 60);
    }

    // A later frame opens the rows again, the kou rows not.
    plat::Image& entry = MainForm().MJ_Image(g_kouImage(1, 1));
    entry.Move(1, 1);
    Reveal(kRightSeat, W(0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(entry.Left(), 1);
  }
}

TEST_F(HandReveal, TheKouListIsTheRevealedCodesThenTheBonusTilesFromTheRow) {
  GiveRow(2, {0, 0, 0, 0, 0, 0}, 60);
  BookKouReport(2, 3, 0, 0);
  g_bonusPai(2, 0) = 9;  // the blank tile, laid out of the row
  g_kouFlowerNum(2) = 1;
  g_revealLeft(2) = 5;
  Reveal(kOppositeSeat, W(0x0827, 0x0826, 0x12, 0x11));
  Reveal(kOppositeSeat, W(0, 0, 0, 0x13));
  const Integer faces[3] = {72 + 14, 72 + 15, 180 + 18 + 8};
  for (Integer e = 0; e < 3; ++e)
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(g_kouImage(2, e))), TilePicture(faces[e])) << e;
}

TEST_F(HandReveal, OversizedCountsMoveNoPictureOutsideTheRow) {
  // The opposite seat holds three tiles but six words come for it; a meld picture lies
  // in the slot after its row.
  GiveRow(2, {0, 0, 0}, 60);
  HandInfo& opposite = custom(2);
  opposite.mj(opposite.handStart + 3) = PaiInfo{TYP_PENG, 0x15, 70};
  const std::string meld = PictureOf(MainForm().MJ_Image(70));
  const double meldWidth = MainForm().MJ_Image(70).Width();
  // The right seat's row starts near the record's end: words past slot 30 are dropped.
  HandInfo& right = custom(3);
  right.handStart = 28;
  GiveRow(3, {0, 0, 0}, 80);
  g_revealLeft(2) = 6;
  g_revealLeft(3) = 5;
  Reveal(kRightSeat, W(0x15, 0x14, 0x13, 0x12));
  Reveal(kOppositeSeat, W(0x13, 0x12, 0x11, 0x29));
  Reveal(kOppositeSeat, W(0, 0, 0x15, 0x14));
  EXPECT_EQ(right.mj(30).pai, 0x14);
  EXPECT_EQ(opposite.mj(opposite.handStart + 3).pai, 0x15) << "the meld keeps its code";
  // More kou codes and bonus tiles than the list holds, for a row never laid.
  g_kouActNum(2) = 1;
  g_kouTotalNum(2) = 1;
  for (Integer i = 0; i <= 20; ++i)
    g_kouPai(2, i) = 0x11;
  for (Integer i = 0; i <= 10; ++i)
    g_bonusPai(2, i) = 1;
  const std::string wall0 = PictureOf(MainForm().MJ_Image(0));
  Reveal(kRightSeat, W(0, 0, 0, 0x16));
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(0)), wall0);
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(70)), meld);
  EXPECT_DOUBLE_EQ(MainForm().MJ_Image(70).Width(), meldWidth);
  EXPECT_EQ(RowPictures(2, 3), Tiles({72 + 9 + 8, 72 + 0, 72 + 1}));
  EXPECT_EQ(RowPictures(3, 3), Tiles({108 + 1, 108 + 2, 108 + 3}));
}

TEST_F(HandReveal, KouWordsPastAFullKouListCountAsReceived) {
  for (Integer i = 0; i <= 20; ++i)
    g_kouPai(1, i) = 0x11;
  g_revealLeft(1) = 2;
  Reveal(kLeftSeat, W(0, 0, 0x0826, 0x0827));
  EXPECT_EQ(g_revealLeft(1), 0);
  EXPECT_EQ(g_kouPai(1, 20), 0x11);
}

}  // namespace
