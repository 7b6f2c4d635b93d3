// Tile and seat codes: seat bits, the relative seat, tile names, the tile order, markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "services/codes.h"
#include "state/table_state.h"
#include "support/game_fixture.h"

namespace {

using CodesTest = GameTest;

TEST_F(CodesTest, BitIndexAndBitOfIndex) {
  struct Case {
    Byte bit;
    Byte index;
  };
  // BitIndex gives the position of the highest set bit: 12 gives 3, 255 gives 7, and 0 gives 0
  // like 1.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{8, 3},
                        Case{12, 3}, Case{255, 7}})
    EXPECT_EQ(BitIndex(c.bit), c.index) << int(c.bit);

  struct Power {
    Integer n;
    Integer bit;
  };
  // BitOfIndex gives 2^n, and a negative n gives 1; for example 14 gives 16384.
  for (const Power& c : {Power{0, 1}, Power{-3, 1}, Power{3, 8}, Power{14, 16384}})
    EXPECT_EQ(BitOfIndex(c.n), c.bit) << c.n;
  EXPECT_THROW(BitOfIndex(15), plat::RuntimeFailure) << "the 16-bit result overflows";
}

TEST_F(CodesTest, RelativeSeatCountsFromTheOwnSeat) {
  struct Case {
    Byte own, other;
    Integer rel;
  };
  // Seats are the bits 1, 2, 4 and 8, counted downward from the own seat and wrapping around. Seen
  // from seat 4: 2 is one step, 1 is two steps and 8 is three steps.
  const Case cases[] = {
      {1, 1, 0}, {1, 8, 1}, {1, 4, 2}, {1, 2, 3},  // own seat 1
      {4, 2, 1}, {4, 1, 2}, {4, 8, 3}, {8, 8, 0},
  };
  for (const Case& c : cases) {
    custom(0).seat = c.own;
    EXPECT_EQ(RelativeSeat(c.other), c.rel) << int(c.own) << " sees " << int(c.other);
  }
}

TEST_F(CodesTest, PaiNameByRankAndSuit) {
  struct Case {
    Integer rank, suit;
    const char* name;
  };
  // Suit 1 names ranks 1 to 7 only. Suits 2, 4 and 8 join any rank, 0 and 12 included, with the
  // suit word. Suits 0, 3, 9 and -1 give an empty name.
  const Case cases[] = {
      {1, 1, "东风"}, {5, 1, "红中"}, {7, 1, "白板"}, {8, 1, ""},      {0, 1, ""},
      {9, 8, "9筒"},  {3, 4, "3万"},  {0, 2, "0条"},  {12, 2, "12条"}, {1, 0, ""},
      {1, 3, ""},     {1, 9, ""},     {1, -1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaiName(c.rank, c.suit), c.name) << c.rank << "," << c.suit;
}

TEST_F(CodesTest, SuitTilesAreHonoursOfSevenAndNumbersOfNineRanks) {
  for (Integer code : {0x11, 0x17, 0x21, 0x29, 0x41, 0x49, 0x81, 0x89})
    EXPECT_TRUE(IsSuitTile(code)) << std::hex << code;
  // Rank 0, rank 8 of suit 1, rank 10, suit 3, suit 9, codes above a byte and negative codes are
  // all rejected.
  for (Integer code :
       {0x00, 0x01, 0x09, 0x10, 0x18, 0x20, 0x2A, 0x31, 0x40, 0x4F, 0x91, 0x121, -0x41})
    EXPECT_FALSE(IsSuitTile(code)) << std::hex << code;
}

TEST_F(CodesTest, TilesSortBySuitDescendingThenRank) {
  std::vector<Integer> tiles = {0x13, 0x81, 0x25, 0x01, 0x42};
  // Higher suits come first, with rank ascending inside a suit, so suit 0 sorts last.
  std::sort(tiles.begin(), tiles.end(), PaiOrderLess);
  EXPECT_EQ(tiles, (std::vector<Integer>{0x81, 0x42, 0x25, 0x13, 0x01}));

  std::vector<Integer> ranks = {0x89, 0x11, 0x81, 0x09, 0x15};
  std::sort(ranks.begin(), ranks.end(), PaiOrderLess);
  EXPECT_EQ(ranks, (std::vector<Integer>{0x81, 0x89, 0x11, 0x15, 0x09}));
}

TEST_F(CodesTest, WireMarkersAroundATileCode) {
  EXPECT_EQ(WireDiscard(0x47), 0x4047);
  EXPECT_EQ(WireMeldTile(0x47), 0x2047);
  EXPECT_EQ(WireKouChiTile(0x47), 0x2847);
  // Markers already on the value are replaced, not added to.
  EXPECT_EQ(WireDiscard(0x2847), 0x4847);
  EXPECT_EQ(WireKouChiTile(0x0F47), 0x2F47);
  // A value counts as a kou row exactly when bit 0x0800 is set.
  EXPECT_TRUE(IsKouRowValue(0x2847));
  EXPECT_TRUE(IsKouRowValue(0x0823));
  EXPECT_FALSE(IsKouRowValue(0x2047));
}

}  // namespace
