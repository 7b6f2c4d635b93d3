// The own kongs once granted: the meld laid at the laid size with the fourth tile on top,
// the kou copies counted, and the concealed row closed up behind the tiles it gave.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "play/hand_drawing.h"
#include "play/own_kongs.h"
#include "services/pictures.h"
#include "support/hand_fixture.h"

namespace {

constexpr Integer kClaimed = 90;  // the claimed discard's picture
constexpr Integer kFirstImage = 100;
constexpr Integer kTile = 0x44;

plat::Bounded<Integer, 0, 2> Tiles(Integer code) {
  plat::Bounded<Integer, 0, 2> t;
  t.Fill(code);
  return t;
}

class OwnKongs : public HandTest {
 protected:
  // The own row from slot 4 on pictures 100.., drawn standing; fromRow tiles of the kong,
  // from slot first, copied into the next exposed slots as the request leaves them.
  void Prepare(std::initializer_list<Integer> row, Integer first, Integer fromRow,
               Integer typ = TYP_GANG) {
    GiveRow(0, row, kFirstImage);
    DrawHand(0);
    HandInfo& own = custom(0);
    for (Integer k = 0; k < fromRow; ++k) {
      own.mj(own.meldEnd - 2 + k) = own.mj(first + k);
      own.mj(own.meldEnd - 2 + k).typ = typ;
    }
    for (Integer i = own.handStart; i < own.handStart + own.sum; ++i)
      left_[own.mj(i).image] = Picture(own.mj(i).image).Left();
    g_curPaiImage = kClaimed;
    MainForm().MJ_Image(kClaimed).Move(494, 360, 30, 36);
  }
  double LeftBefore(Integer image) { return left_.at(image); }
  static plat::Image& Picture(Integer image) { return MainForm().MJ_Image(image); }
  // The pictures standing in the row from slot first on, in this order.
  static std::vector<Integer> RowFrom(Integer first, Integer n) {
    std::vector<Integer> out;
    for (Integer j = first; j < first + n; ++j)
      out.push_back(custom(0).mj(j).image);
    return out;
  }
  static void ExpectStandingSize() {
    EXPECT_EQ(g_paiWidth(0), 48);
    EXPECT_EQ(g_paiHeight(0), 78);
  }

 private:
  std::map<Integer, double> left_;
};

// Laid in exposed slot k: 45 x 60, 2 pixels overlapping, 29 below the row.
void ExpectLaid(Integer image, Integer k, const std::string& picture) {
  const HandInfo& own = custom(0);
  const plat::Image& p = MainForm().MJ_Image(image);
  EXPECT_DOUBLE_EQ(p.Left(), own.handX + (k + 1) * 43) << image;
  EXPECT_DOUBLE_EQ(p.Top(), own.handY + 29) << image;
  EXPECT_DOUBLE_EQ(p.Width(), 45) << image;
  EXPECT_DOUBLE_EQ(p.Height(), 60) << image;
  EXPECT_EQ(PictureOf(p), picture) << image;
}

// The kong tile, 4 of characters, laid in the own view.
std::string Face() {
  return TilePicture(9 * 2 + 4 - 1);
}

TEST_F(OwnKongs, AKongOfADiscardLaysTheClaimedTileOverItsMeld) {
  struct Case {
    Integer kou;  // kou copies in the kong
    std::initializer_list<Integer> row;
    Integer under;  // exposed slot the claimed tile lies over
  };
  // Two tiles before the kong's hand tiles, one after them; the first kong tile at slot 6.
  const Case cases[] = {
      {0, {0x11, 0x12, kTile, kTile, kTile, 0x16}, 2},
      {1, {0x11, 0x12, kTile, kTile, 0x16}, 2},
      {2, {0x11, 0x12, kTile, 0x16}, 1},
  };
  for (const Case& c : cases) {
    NewHand();
    const Integer fromRow = static_cast<Integer>(3 - c.kou);
    Prepare(c.row, 6, fromRow);
    kouGangNum = c.kou;
    useInkou(0) = 1;
    const Integer after = static_cast<Integer>(kFirstImage + 2 + fromRow);
    const double afterLeft = Picture(after).Left();
    auto tiles = Tiles(kTile);
    GangPai(6, tiles);
    SCOPED_TRACE(c.kou);
    for (Integer k = 0; k < fromRow; ++k)
      ExpectLaid(static_cast<Integer>(kFirstImage + 2 + k), static_cast<Integer>(1 + k), Face());
    const plat::Image& claimed = Picture(kClaimed);
    EXPECT_DOUBLE_EQ(claimed.Left(), custom(0).handX + (c.under + 1) * 43);
    EXPECT_DOUBLE_EQ(claimed.Top(), custom(0).handY + 11);
    EXPECT_DOUBLE_EQ(claimed.Width(), 45);
    EXPECT_EQ(PictureOf(claimed), Face());
    EXPECT_GT(Depth(kClaimed), Depth(static_cast<Integer>(kFirstImage + 2)));
    // The tiles before the kong move past the gap; the one after it stays.
    EXPECT_EQ(RowFrom(static_cast<Integer>(4 + fromRow), 3),
              (std::vector<Integer>{kFirstImage, kFirstImage + 1, after}));
    for (Integer image : {kFirstImage, static_cast<Integer>(kFirstImage + 1)})
      EXPECT_DOUBLE_EQ(Picture(image).Left(), LeftBefore(image) + fromRow * 48) << image;
    EXPECT_DOUBLE_EQ(Picture(after).Left(), afterLeft);
    EXPECT_EQ(useInkou(0), 1 + c.kou);
    ExpectStandingSize();
  }
}

TEST_F(OwnKongs, AKongOfThreeKouCopiesLaysOnlyTheClaimedTileFlat) {
  Prepare({0x11, 0x12, 0x16}, 0, 0);
  kouGangNum = 3;
  auto tiles = Tiles(kTile);
  GangPai(21, tiles);
  ExpectLaid(kClaimed, 1, Face());
  for (Integer k = 0; k < 3; ++k) {
    const Integer image = static_cast<Integer>(kFirstImage + k);
    EXPECT_EQ(custom(0).mj(static_cast<Integer>(4 + k)).image, image);
    EXPECT_DOUBLE_EQ(Picture(image).Left(), LeftBefore(image));
  }
  EXPECT_EQ(useInkou(0), 3);
  ExpectStandingSize();
}

TEST_F(OwnKongs, AConcealedKongFromTheRowLiesFaceDownWithTheFourthAbove) {
  // 0x11, four 4 of characters from slot 5, 0x16: slots 4..9.
  Prepare({0x11, kTile, kTile, kTile, kTile, 0x16}, 5, 3, TYP_ANGANG);
  kouGangNum = 0;
  auto tiles = Tiles(kTile);
  AnGang(5, tiles);
  for (Integer k = 0; k < 3; ++k)
    ExpectLaid(static_cast<Integer>(kFirstImage + 1 + k), static_cast<Integer>(1 + k),
               TilePicture(8));
  const Integer fourth = kFirstImage + 4;
  EXPECT_EQ(g_curPaiImage, fourth);
  const plat::Image& p = Picture(fourth);
  EXPECT_DOUBLE_EQ(p.Left(), custom(0).handX + 3 * 43);
  EXPECT_DOUBLE_EQ(p.Top(), custom(0).handY + 29 - 20);
  EXPECT_EQ(PictureOf(p), Face());
  EXPECT_GT(Depth(fourth), Depth(static_cast<Integer>(kFirstImage + 3)));
  // The two remaining tiles from slot 7, laid at the row's origin plus the slot.
  EXPECT_EQ(RowFrom(7, 2), (std::vector<Integer>{kFirstImage, kFirstImage + 5}));
  for (Integer j : {7, 8}) {
    const plat::Image& t = Picture(custom(0).mj(j).image);
    EXPECT_DOUBLE_EQ(t.Left(), custom(0).handX + j * 48) << j;
    EXPECT_DOUBLE_EQ(t.Top(), custom(0).handY) << j;
    EXPECT_DOUBLE_EQ(t.Height(), 78) << j;
  }
  ExpectStandingSize();
}

TEST_F(OwnKongs, AConcealedKongWithKouCopiesFindsItsTileAgain) {
  struct Case {
    Integer kou;
    std::initializer_list<Integer> row;
    Integer first;              // slot of the first kong tile in the row
    std::vector<Integer> rest;  // pictures left in the row, from slot 4 + 3 - kou
  };
  const Case cases[] = {
      {2, {0x11, kTile, kTile, 0x16}, 5, {kFirstImage, kFirstImage + 3}},
      {3, {0x11, 0x12, kTile, 0x16}, 6, {kFirstImage, kFirstImage + 1, kFirstImage + 3}},
  };
  g_kouRule = 1;
  for (const Case& c : cases) {
    NewHand();
    g_kouRule = 1;
    Prepare(c.row, c.first, c.kou == 2 ? 1 : 0, TYP_ANGANG);
    kouGangNum = c.kou;
    auto tiles = Tiles(kTile);
    AnGang(0x44, tiles);  // a code where the slot stands: looked up again
    SCOPED_TRACE(c.kou);
    const Integer fourth = static_cast<Integer>(kFirstImage + c.first - 4 + 3 - c.kou);
    EXPECT_EQ(g_curPaiImage, fourth);
    const plat::Image& p = Picture(fourth);
    if (c.kou == 3) {
      ExpectLaid(fourth, 1, Face());
    } else {
      ExpectLaid(kFirstImage + 1, 1, TilePicture(8));
      EXPECT_DOUBLE_EQ(p.Left(), Picture(kFirstImage + 1).Left());
      EXPECT_DOUBLE_EQ(p.Top(), custom(0).handY + 9);
    }
    const Integer from = static_cast<Integer>(4 + 3 - c.kou);
    EXPECT_EQ(RowFrom(from, static_cast<Integer>(c.rest.size())), c.rest);
    EXPECT_EQ(useInkou(0), c.kou);
  }
}

TEST_F(OwnKongs, FourKouCopiesLayNothingAndMoveTheRowOneTileLeft) {
  Prepare({0x11, 0x12, 0x16}, 0, 0, TYP_ANGANG);
  kouGangNum = 4;
  auto tiles = Tiles(kTile);
  AnGang(0, tiles);
  EXPECT_EQ(g_curPaiImage, kClaimed);
  EXPECT_DOUBLE_EQ(Picture(kClaimed).Left(), 494);
  for (Integer k = 0; k < 3; ++k) {
    const Integer image = static_cast<Integer>(kFirstImage + k);
    EXPECT_EQ(custom(0).mj(static_cast<Integer>(4 + k)).image, image);
    EXPECT_DOUBLE_EQ(Picture(image).Left(), LeftBefore(image) - 48) << image;
  }
  EXPECT_EQ(useInkou(0), 4);
  ExpectStandingSize();
}

TEST_F(OwnKongs, AConcealedKongWhoseTileIsNotInTheRowMovesNothing) {
  for (Integer kou : {2, 3}) {
    NewHand();
    g_kouRule = 1;
    Prepare({0x11, 0x12, 0x16}, 0, 0, TYP_ANGANG);
    kouGangNum = kou;
    const HandInfo before = custom(0);
    auto tiles = Tiles(kTile);
    AnGang(0, tiles);
    EXPECT_EQ(g_curPaiImage, kClaimed) << kou;
    EXPECT_DOUBLE_EQ(Picture(kClaimed).Left(), 494) << kou;
    EXPECT_DOUBLE_EQ(Picture(kClaimed).Top(), 360) << kou;
    for (Integer k = 0; k < 3; ++k) {
      const Integer image = static_cast<Integer>(kFirstImage + k);
      EXPECT_DOUBLE_EQ(Picture(image).Left(), LeftBefore(image)) << kou;
    }
    for (Integer j = 4; j <= 6; ++j)
      EXPECT_EQ(custom(0).mj(j), before.mj(j)) << kou;
    ExpectStandingSize();
  }
}

TEST_F(OwnKongs, AnAddedKongFromTheRowClosesItOneTileLeft) {
  Prepare({0x11, kTile, 0x12, 0x16}, 0, 0);
  g_gangKou(0) = 0;
  BuGang(5);
  EXPECT_EQ(g_curPaiImage, kFirstImage + 1);
  EXPECT_EQ(RowFrom(4, 3), (std::vector<Integer>{kFirstImage, kFirstImage + 2, kFirstImage + 3}));
  for (Integer image : {kFirstImage + 2, kFirstImage + 3})
    EXPECT_DOUBLE_EQ(Picture(image).Left(), LeftBefore(image) - 48) << image;
  EXPECT_DOUBLE_EQ(Picture(kFirstImage).Left(), LeftBefore(kFirstImage));
  ExpectStandingSize();

  // The fourth tile a kou copy: only the entry is marked.
  NewHand();
  Prepare({0x11, kTile, 0x12, 0x16}, 0, 0);
  g_gangKou(0) = 1;
  BuGang(5);
  EXPECT_EQ(custom(0).mj(5).typ, TYP_BUGANG);
  EXPECT_EQ(RowFrom(4, 4),
            (std::vector<Integer>{kFirstImage, kFirstImage + 1, kFirstImage + 2, kFirstImage + 3}));
  EXPECT_DOUBLE_EQ(Picture(kFirstImage + 2).Left(), LeftBefore(kFirstImage + 2));
}

}  // namespace
