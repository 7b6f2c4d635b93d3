// The own chow and pong: the meld laid below the row at the laid size, the kou tiles it
// used counted, and the concealed row closed up to the right of its gaps.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

#include "play/hand_drawing.h"
#include "play/own_melds.h"
#include "support/hand_fixture.h"

namespace {

constexpr Integer kClaimed = 90;  // the claimed discard's picture
constexpr Integer kFirstImage = 100;

plat::Bounded<Integer, 0, 2> Tiles(Integer a, Integer b, Integer c) {
  plat::Bounded<Integer, 0, 2> t;
  t(0) = a;
  t(1) = b;
  t(2) = c;
  return t;
}

class OwnMelds : public HandTest {
 protected:
  // The own row of codes on pictures 100.., drawn at its standing places; the meld entries
  // the request prepared: the partners from the hand (their slots), then the claimed tile.
  void Prepare(std::initializer_list<Integer> row, std::initializer_list<Integer> partnerSlots,
               Integer claimed) {
    GiveRow(0, row, kFirstImage);
    DrawHand(0);
    HandInfo& own = custom(0);
    auto slot = static_cast<Integer>(own.meldEnd - 2);
    for (Integer p : partnerSlots)
      own.mj(slot++) = PaiInfo{TYP_CHI, own.mj(p).pai, own.mj(p).image};
    own.mj(slot) = PaiInfo{TYP_CHI, claimed, kClaimed};
    for (Integer i = own.handStart; i < own.handStart + own.sum; ++i)
      left_[own.mj(i).image] = MainForm().MJ_Image(own.mj(i).image).Left();
  }
  // Where the picture stood before the meld.
  double LeftBefore(Integer image) { return left_.at(image); }

  // The remaining tiles: their codes from slot first on, each picture moved right by the
  // slots its entry moved.
  void ExpectRowFrom(Integer first, std::initializer_list<Integer> oldSlots) {
    const HandInfo& own = custom(0);
    Integer slot = first;
    for (Integer old : oldSlots) {
      const Integer image = static_cast<Integer>(kFirstImage + old - 4);
      EXPECT_EQ(own.mj(slot).image, image) << "slot " << slot;
      EXPECT_DOUBLE_EQ(MainForm().MJ_Image(image).Left(), LeftBefore(image) + (slot - old) * 48)
          << "picture " << image;
      ++slot;
    }
  }

 private:
  std::map<Integer, double> left_;
};

// The meld's tile in exposed slot k: laid, 2 pixels overlapping, 29 below the row.
void ExpectLaid(Integer image, Integer k, Integer picture) {
  const HandInfo& own = custom(0);
  const plat::Image& p = MainForm().MJ_Image(image);
  EXPECT_DOUBLE_EQ(p.Left(), own.handX + (k + 1) * 43) << image;
  EXPECT_DOUBLE_EQ(p.Top(), own.handY + 29) << image;
  EXPECT_DOUBLE_EQ(p.Width(), 45);
  EXPECT_DOUBLE_EQ(p.Height(), 60);
  EXPECT_EQ(PictureOf(p), TilePicture(picture)) << image;
}

TEST_F(OwnMelds, BothPartnersFromTheKouRowLayOnlyTheClaimedTile) {
  for (bool chow : {true, false}) {
    NewHand();
    Prepare({0x21, 0x22, 0x28, 0x29}, {}, 0x23);
    useInkou(0) = 1;
    auto tiles = chow ? Tiles(0x24, 0x25, 0x23) : Tiles(0x23, 0x23, 0x23);
    if (chow)
      chipai(0, 0, tiles, 0);
    else
      PengPai(tiles, 0);
    // Meld slot 1 (meldEnd - 2), the claimed 3 of bamboo in the own laid view.
    ExpectLaid(kClaimed, 1, 9 + 3 - 1);
    EXPECT_EQ(useInkou(0), 3) << "both partners were kou tiles";
    ExpectRowFrom(4, {4, 5, 6, 7});
    EXPECT_EQ(g_paiWidth(0), 48);
    EXPECT_EQ(g_paiHeight(0), 78);
  }
}

TEST_F(OwnMelds, AChowFromTheHandClosesTheRowBehindEachGap) {
  struct Case {
    const char* what;
    Integer a, b;  // the partners' slots
    std::vector<Integer> rest;
  };
  // Row 4..9: 2, 3, 3, 5, 6, 7 of dots; the claimed tile is the 4 of dots. The tiles before
  // the first partner move three slots, those between the partners two, those after one.
  const std::map<Integer, Integer> rankAt = {{4, 2}, {5, 3}, {6, 3}, {7, 5}, {8, 6}, {9, 7}};
  const Case cases[] = {
      {"a tile between the partners", 5, 7, {4, 6, 8, 9}},
      {"adjacent partners", 6, 7, {4, 5, 8, 9}},
      {"a partner in the row's first slot", 4, 5, {6, 7, 8, 9}},
      {"partners after the other tiles but one", 7, 8, {4, 5, 6, 9}},
  };
  for (const Case& c : cases) {
    NewHand();
    Prepare({0x82, 0x83, 0x83, 0x85, 0x86, 0x87}, {c.a, c.b}, 0x84);
    auto tiles = Tiles(custom(0).mj(c.a).pai, custom(0).mj(c.b).pai, 0x84);
    chipai(c.a, c.b, tiles, 2);
    SCOPED_TRACE(c.what);
    ExpectRowFrom(7, {c.rest[0], c.rest[1], c.rest[2], c.rest[3]});
    // The partners, then the claimed tile, in exposed slots 1..3.
    ExpectLaid(static_cast<Integer>(kFirstImage + c.a - 4), 1, 27 + rankAt.at(c.a) - 1);
    ExpectLaid(static_cast<Integer>(kFirstImage + c.b - 4), 2, 27 + rankAt.at(c.b) - 1);
    ExpectLaid(kClaimed, 3, 27 + 4 - 1);
    EXPECT_EQ(useInkou(0), 0);
  }
}

TEST_F(OwnMelds, OnePartnerFromTheHandShowsItThenTheClaimedTile) {
  // The 2 of characters from the hand, the 3 from the kou row, the claimed 4.
  Prepare({0x41, 0x42, 0x46, 0x47, 0x48}, {5}, 0x44);
  auto tiles = Tiles(0x42, 0x43, 0x44);
  chipai(5, 0, tiles, 1);
  ExpectLaid(101, 1, 18 + 2 - 1);
  ExpectLaid(kClaimed, 2, 18 + 4 - 1);
  EXPECT_EQ(useInkou(0), 1);
  // The tile before the partner moved two slots, those after it one.
  ExpectRowFrom(6, {4, 6, 7, 8});
}

TEST_F(OwnMelds, APongFindsItsPartnersByCode) {
  struct Case {
    Integer split;
    std::vector<Integer> partners;  // slots laid with the claimed tile
    std::vector<Integer> rest;
    Integer first;  // slot of the first remaining tile
  };
  // Row 4..8: east, east, east, red, green; the claimed east.
  const Case cases[] = {
      {2, {4, 5}, {6, 7, 8}, 7},
      {1, {4}, {5, 6, 7, 8}, 6},
  };
  for (const Case& c : cases) {
    NewHand();
    Prepare({0x11, 0x11, 0x11, 0x15, 0x16}, {}, 0x11);
    HandInfo& own = custom(0);
    // The request wrote the pong's entries from the hand first.
    Integer slot = 1;
    for (Integer p : c.partners)
      own.mj(slot++) = PaiInfo{TYP_PENG, 0x11, own.mj(p).image};
    own.mj(slot) = PaiInfo{TYP_PENG, 0x11, kClaimed};
    // A wire value whose marker rides above the low byte.
    auto tiles = Tiles(0x2011, 0x2011, 0x2011);
    PengPai(tiles, c.split);
    SCOPED_TRACE(c.split);
    EXPECT_EQ(tiles(0), 0x11);
    for (Integer k = 0; k <= c.split; ++k)
      ExpectLaid(own.mj(1 + k).image, static_cast<Integer>(1 + k), 0);
    Integer at = c.first;
    for (Integer old : c.rest) {
      const auto image = static_cast<Integer>(kFirstImage + old - 4);
      EXPECT_EQ(own.mj(at).image, image);
      EXPECT_DOUBLE_EQ(MainForm().MJ_Image(image).Left(), LeftBefore(image) + (at - old) * 48);
      ++at;
    }
    EXPECT_EQ(useInkou(0), 2 - c.split);
  }
}

class OwnMeldsSmall : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    SeatTable(0.78125f);
    NewHand();
  }
};

TEST_F(OwnMeldsSmall, TheReducedScaleLaysAndStandsAtItsOwnSizes) {
  GiveRow(0, {0x81, 0x82}, kFirstImage);
  HandInfo& own = custom(0);
  own.mj(1) = PaiInfo{TYP_CHI, 0x83, kClaimed};
  auto tiles = Tiles(0x81, 0x82, 0x83);
  chipai(0, 0, tiles, 0);
  const plat::Image& p = MainForm().MJ_Image(kClaimed);
  EXPECT_DOUBLE_EQ(p.Width(), 35);
  EXPECT_DOUBLE_EQ(p.Height(), 47);
  EXPECT_DOUBLE_EQ(p.Left(), own.handX + 2 * (35 - 2 * 0.78125));
  EXPECT_DOUBLE_EQ(p.Top(), own.handY + 29 * 0.78125);
  EXPECT_EQ(g_paiWidth(0), 38);
  EXPECT_EQ(g_paiHeight(0), 61);
}

}  // namespace
