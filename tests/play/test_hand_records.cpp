// The hand record operations: a tile into a row, the next tail picture, the sort of a row
// and the lookups of the own row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/hand_records.h"
#include "services/pictures.h"
#include "support/hand_fixture.h"

namespace {

using Codes = std::vector<Integer>;

// The own standing pictures: 144 + 9 per suit (bamboo 1, characters 2, dots 3) + rank - 1;
// bonus tiles 215 + rank. Written out, not computed, so a wrong rule shows.
constexpr Integer kOwn1Dot = 171;
constexpr Integer kOwn5Char = 166;
constexpr Integer kOwnRed = 148;
constexpr Integer kOwnFlower2 = 217;

class HandRecords : public HandTest {};

TEST_F(HandRecords, AnOwnTileStaysLastOnlyWhileADiscardIsDue) {
  struct Case {
    const char* what;
    Codes row;
    Codes want;
    Integer lastPicture;
  };
  const Codes thirteen = {0x82, 0x83, 0x84, 0x45, 0x46, 0x47, 0x22,
                          0x23, 0x24, 0x11, 0x11, 0x15, 0x15};
  Codes fourteen = thirteen;
  fourteen.push_back(0x81);
  const Case cases[] = {
      {"fourteen tiles: a discard is due", thirteen, fourteen, kOwn1Dot},
      {"thirteen tiles: sorted in",
       {0x82, 0x83, 0x84, 0x45, 0x46, 0x47, 0x22, 0x23, 0x24, 0x11, 0x11, 0x15},
       {0x81, 0x82, 0x83, 0x84, 0x45, 0x46, 0x47, 0x22, 0x23, 0x24, 0x11, 0x11, 0x15},
       kOwnRed},
  };
  for (const Case& c : cases) {
    NewHand();
    HandInfo& own = custom(0);
    own.sum = 0;
    Integer image = 0;
    for (Integer code : c.row) {
      own.mj(own.handStart + own.sum) = PaiInfo{TYP_HAND, code, image++};
      ++own.sum;
    }
    MoPai(0, 0x181);  // only the low byte is the code
    EXPECT_EQ(OwnCodes(), c.want) << c.what;
    const Integer newSlot = static_cast<Integer>(own.handStart + own.sum - 1);
    EXPECT_EQ(own.mj(newSlot).typ, TYP_HAND) << c.what;
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(own.mj(newSlot).image)), TilePicture(c.lastPicture))
        << c.what;
  }
}

TEST_F(HandRecords, ANewOwnTileTakesTheTailPictureAndTheTailMovesOn) {
  GiveRow(0, {0x45}, 0);
  g_turnMode = 0;
  MoPai(0, 0x45);
  const HandInfo& own = custom(0);
  EXPECT_EQ(own.mj(own.handStart + 1).image, 144);
  EXPECT_EQ(g_wallTail, 145) << "the first tail picture of a hand";
  const plat::Image& tile = MainForm().MJ_Image(144);
  EXPECT_EQ(PictureOf(tile), TilePicture(kOwn5Char));
  EXPECT_TRUE(tile.Visible());
  // Two tiles: a discard is due, so the new one (slot 5) stands half a tile apart.
  EXPECT_DOUBLE_EQ(tile.Left(), own.handX + 5 * 48 + 24);
  EXPECT_DOUBLE_EQ(tile.Top(), own.handY);
  EXPECT_DOUBLE_EQ(tile.Width(), 48);
  EXPECT_DOUBLE_EQ(tile.Height(), 78);
}

TEST_F(HandRecords, OtherSeatsGetAStandingBackAndNoCode) {
  struct Case {
    Integer rel;
    int back;  // resource id of the seat's standing back
  };
  for (const Case c : {Case{1, 201 + 43}, Case{2, 201 + 79}, Case{3, 201 + 115}}) {
    NewHand();
    GiveRow(c.rel, {0, 0, 0}, 10);
    MoPai(c.rel, 0x45);
    const HandInfo& hand = custom(c.rel);
    const PaiInfo& slot = hand.mj(hand.handStart + 3);
    EXPECT_EQ(hand.sum, 4);
    EXPECT_EQ(slot.pai, 0) << "seat " << c.rel;
    EXPECT_EQ(slot.typ, TYP_HAND);
    EXPECT_EQ(slot.image, 144);
    EXPECT_EQ(PictureOf(MainForm().MJ_Image(144)), "GIF/" + std::to_string(c.back));
  }
  // The left seat's newest tile lies over its row, the right seat's under it.
  EXPECT_LT(Depth(144), Depth(12));
  NewHand();
  GiveRow(1, {0, 0, 0}, 10);
  MoPai(1, 0);
  EXPECT_GT(Depth(144), Depth(12));
}

TEST_F(HandRecords, ARowAtItsLastSlotTakesNoMoreTiles) {
  HandInfo& own = custom(0);
  own.sum = 27;  // slots 4..30
  for (Integer i = 0; i < own.sum; ++i)
    own.mj(own.handStart + i) = PaiInfo{TYP_HAND, 0x81, i};
  const std::string before = PictureOf(MainForm().MJ_Image(144));
  MoPai(0, 0x45);
  EXPECT_EQ(own.sum, 27);
  EXPECT_EQ(g_wallTail, 144);
  EXPECT_EQ(g_bFirstImage, -1);
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(144)), before);
}

TEST_F(HandRecords, TailPicturesGoSpareFirstThenTheKeptOneThenTheTailWalk) {
  g_freeImage = 61;
  std::vector<Integer> got;
  for (int i = 0; i < 8; ++i) {
    GetFreeImage();
    got.push_back(g_wallTail);
  }
  EXPECT_EQ(got, (std::vector<Integer>{145, 61, 63, 65, 60, 62, 64, 55}));
  EXPECT_EQ(g_freeImage, 0);
  EXPECT_EQ(g_bFirstImage, 0);
}

TEST_F(HandRecords, TheSortPutsDotsFirstAndBonusTilesLast) {
  GiveRow(0, {0x03, 0x11, 0x09, 0x25, 0x81, 0x47, 0x01, 0x17, 0x42, 0x89}, 0);
  SortHand(0, 10);
  EXPECT_EQ(OwnCodes(), (Codes{0x81, 0x89, 0x42, 0x47, 0x25, 0x11, 0x17, 0x01, 0x03, 0x09}));
  // Pictures follow the codes; slots keep their controls.
  const HandInfo& own = custom(0);
  for (Integer i = 0; i < 10; ++i)
    EXPECT_EQ(own.mj(own.handStart + i).image, i);
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(0)), TilePicture(kOwn1Dot));
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(8)), TilePicture(kOwnFlower2 + 1));
}

TEST_F(HandRecords, ASortLeavingOutTheNewestTileKeepsItLast) {
  GiveRow(0, {0x45, 0x11, 0x81}, 0);
  SortHand(0, 2);
  EXPECT_EQ(OwnCodes(), (Codes{0x45, 0x11, 0x81}));
}

TEST_F(HandRecords, OtherSeatsRowsArePaintedInTheirOwnView) {
  GiveRow(2, {0x11, 0x81}, 20);
  SortHand(2, 2);
  // View 2: 72 + 9 per suit + rank - 1.
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(20)), TilePicture(72 + 27));
  EXPECT_EQ(PictureOf(MainForm().MJ_Image(21)), TilePicture(72));
}

// A slot is repainted when its code moved, or when it does not show its tile (the backs a
// snapshot stands the own row in); with no wild tile every slot is.
TEST_F(HandRecords, WhatASortRepaints) {
  struct Case {
    const char* what;
    Byte seat;
    Integer wild;
    Codes row;
    bool backs;  // the slots show the standing back, not their tiles
    std::vector<bool> painted;
  };
  const Case cases[] = {
      {"no wild tile: every slot", 0, -1, {0x81, 0x45, 0x11}, false, {true, true, true}},
      {"wild tile, nothing moves: none", 0, 0x45, {0x81, 0x45, 0x11}, false, {false, false, false}},
      {"wild tile: only the slots whose code moved",
       0,
       0x45,
       {0x81, 0x11, 0x45},
       false,
       {false, true, true}},
      {"wild tile, nothing moves, the row as backs: every slot",
       0,
       0x45,
       {0x81, 0x45, 0x11},
       true,
       {true, true, true}},
      {"the scratch record: never", 4, -1, {0x11, 0x81, 0x45}, false, {false, false, false}},
  };
  for (const Case& c : cases) {
    NewHand();
    g_wildPai = c.wild;
    HandInfo& hand = custom(c.seat);
    hand.handStart = 4;
    for (Integer i = 0; i < 3; ++i) {
      const Integer code = c.row[static_cast<std::size_t>(i)];
      hand.mj(4 + i) = PaiInfo{TYP_HAND, code, i};
      ShowPaiPicture(i, c.backs ? Integer{7} : PaiPictureIndex(code, 4));
      // A repaint shows the picture again.
      MainForm().MJ_Image(i).SetVisible(false);
    }
    hand.sum = 3;
    SortHand(c.seat, 3);
    EXPECT_EQ(hand.mj(4).pai, 0x81) << c.what;
    EXPECT_EQ(hand.mj(6).pai, 0x11) << c.what;
    for (Integer i = 0; i < 3; ++i) {
      const bool painted = c.painted[static_cast<std::size_t>(i)];
      EXPECT_EQ(MainForm().MJ_Image(i).Visible(), painted) << c.what << ", slot " << i;
      if (c.seat == 0) {
        EXPECT_TRUE(ShowsPaiPicture(i, PaiPictureIndex(hand.mj(4 + i).pai, 4)))
            << c.what << ", slot " << i;
      }
    }
  }
}

TEST_F(HandRecords, LookupsSeeOnlyTheConcealedRow) {
  HandInfo& own = custom(0);
  own.handStart = 5;
  own.mj(4) = PaiInfo{TYP_PENG, 0x33, 40};  // a meld tile in front of the row
  own.mj(5) = PaiInfo{TYP_HAND, 0x45, 50};
  own.mj(6) = PaiInfo{TYP_HAND, 0x81, 51};
  own.mj(7) = PaiInfo{TYP_HAND, 0x45, 52};
  own.mj(8) = PaiInfo{TYP_HAND, 0x17, 53};  // past the row's end
  own.sum = 3;
  struct Case {
    Integer code;
    Integer slot;
  };
  for (const Case c : {Case{0x45, 5}, Case{0x81, 6}, Case{0x33, 0}, Case{0x17, 0}, Case{0x99, 0}})
    EXPECT_EQ(FindPai(c.code), c.slot) << c.code;
  struct ImageCase {
    Integer image;
    Integer slot;
  };
  for (const ImageCase c : {ImageCase{50, 5}, ImageCase{52, 7}, ImageCase{40, -1},
                            ImageCase{53, -1}, ImageCase{-1, -1}}) {
    EXPECT_EQ(FindHandImage(c.image), c.slot) << c.image;
    EXPECT_EQ(IsHandImage(c.image), c.slot != -1) << c.image;
  }
}

}  // namespace
