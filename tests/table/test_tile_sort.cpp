// The snapshot's tile sort and the face-up wall tile on the wall's tail: the order of the
// suits, the side the tail lies on (its size, raise and view), the layering of an odd tail
// and indicators that are no tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "services/pictures.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/table_fixture.h"
#include "table/table_canvas.h"
#include "table/tile_sort.h"

namespace {

// Copies the codes into a fresh TileList from index 0, sorts only the first n, and returns as many
// entries as were given. Entries past n therefore show whether they stayed put.
std::vector<Integer> Sorted(std::vector<Integer> codes, int n) {
  TileList list;
  for (std::size_t i = 0; i < codes.size(); ++i)
    list(static_cast<long>(i)) = codes[i];
  SortTiles(list, static_cast<Byte>(n));
  return std::vector<Integer>(list.begin(), list.begin() + static_cast<long>(codes.size()));
}

class TileSort : public TableTest {};

// The expected orders group codes by high nibble in the order 0x8, 0x4, 0x2, 0x1, then 0x0, and
// within a group by low nibble, as the first case shows with nine mixed codes.
TEST_F(TileSort, DotsCharactersBambooHonoursThenBonusTilesEachByRank) {
  struct Case {
    std::vector<Integer> in;
    int n;
    std::vector<Integer> out;
  };
  // With n = 2 on 0x29 0x21 0x81 0x11, only the first two swap. 0x81 stays third although a full
  // sort would put it first, and an n of 0 or 1 leaves a pair unchanged.
  const Case cases[] = {
      {{0x05, 0x15, 0x29, 0x43, 0x81, 0x21, 0x89, 0x11, 0x41},
       9,
       {0x81, 0x89, 0x41, 0x43, 0x21, 0x29, 0x11, 0x15, 0x05}},
      // Only the first n move.
      {{0x29, 0x21, 0x81, 0x11}, 2, {0x21, 0x29, 0x81, 0x11}},
      {{0x29, 0x21}, 1, {0x29, 0x21}},
      {{0x29, 0x21}, 0, {0x29, 0x21}},
      // Equal codes keep together: a pong among other tiles.
      {{0x66, 0x33, 0x66, 0x34, 0x66}, 5, {0x66, 0x66, 0x66, 0x33, 0x34}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(c.in, c.n), c.out) << c.n;
}

// A count of 25 lies past what the list is taken to hold, so SortTiles must throw
// plat::ProgramEnded instead of sorting.
TEST_F(TileSort, ACountBeyondTheListRestoresTheHallAndEnds) {
  TileList list;
  EXPECT_THROW(SortTiles(list, 25), plat::ProgramEnded);
}

// Each wall test runs once per scale parameter, and SetUp lays the main form out at that scale
// before clearing the desk.
class WallTile : public TableTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    form = &LayOutMainForm(GetParam());
    ClearDesk();
  }
  std::string PictureOf(Integer slot) const {
    const plat::Picture& p = form->MJ_Image(slot).GetPicture();
    return p ? p->Key() : "";
  }
  static std::string Face(Integer index) { return "GIF/" + std::to_string(GifId(g_paiGif(index))); }
  // Gives the picture's position among Pic1's children. A later position counts as nearer the
  // front, which is how InFront reads it.
  std::size_t Depth(Integer slot) const {
    const auto& order = form->Pic1.Children();
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), &form->MJ_Image(slot)) -
                                    order.begin());
  }
  // In front of every other tile picture.
  bool InFront(Integer slot) const {
    for (Integer v = 0; v <= 145; ++v)
      if (v != slot && Depth(v) > Depth(slot)) return false;
    return true;
  }
  MainFormT* form = nullptr;
};

TEST_P(WallTile, TheIndicatorLiesOnTheTailInItsSidesViewSizeAndRaise) {
  const float s = GetParam();
  struct Case {
    Integer tail;
    Integer view;
    double width, height, raise;
  };
  const Case cases[] = {
      {0, 0, 36, 50, 22},  {35, 0, 36, 50, 22},  {36, 1, 48, 35, 20},  {71, 1, 48, 35, 20},
      {72, 2, 30, 36, 16}, {108, 3, 48, 35, 20}, {143, 3, 48, 35, 20},
  };
  // Picture 140 shows the indicator. No case uses 140 as its tail, so its position must be copied
  // from the tail picture.
  constexpr Integer kSlot = 140;
  for (const Case& c : cases) {
    ClearDesk();
    g_wildArg = 0x47;  // 7 of characters
    g_wallTail = c.tail;
    const plat::Image& tail = form->MJ_Image(c.tail);
    ShowWallTile(kSlot);
    const plat::Image& p = form->MJ_Image(kSlot);
    // The face index is 36 per view plus the tile's place within that view. For tail 36, view 1,
    // it is 36 + 18 + 6 = 60.
    EXPECT_EQ(PictureOf(kSlot), Face(static_cast<Integer>(36 * c.view + 9 * 2 + 6))) << c.tail;
    EXPECT_DOUBLE_EQ(p.Left(), tail.Left()) << c.tail;
    // The raise is subtracted unscaled while width and height scale. At 0.78125 a 36 by 50 tile
    // becomes 28.125 by 39.0625, which round to 28 by 39.
    EXPECT_DOUBLE_EQ(p.Top(), tail.Top() - c.raise) << c.tail;
    EXPECT_EQ(p.Width(), RoundToInteger(c.width * s)) << c.tail;
    EXPECT_EQ(p.Height(), RoundToInteger(c.height * s)) << c.tail;
    EXPECT_TRUE(p.Visible()) << c.tail;
  }
}

// Tails 144 and 145 lie past the four 36-picture sides. The face index becomes 144 + 4 = 148, and
// the geometry set beforehand must stay.
TEST_P(WallTile, PastTheFourSidesTheIndicatorIsOnlyPaintedInTheStandingView) {
  for (Integer tail : {144, 145}) {
    ClearDesk();
    plat::Image& p = form->MJ_Image(20);
    p.Move(11, 22, 33, 44);
    g_wildArg = 0x15;  // the red dragon
    g_wallTail = tail;
    ShowWallTile(20);
    EXPECT_EQ(PictureOf(20), Face(144 + 4)) << tail;
    EXPECT_EQ(p.Left(), 11) << tail;
    EXPECT_EQ(p.Top(), 22) << tail;
    EXPECT_EQ(p.Width(), 33) << tail;
    EXPECT_EQ(p.Height(), 44) << tail;
    EXPECT_TRUE(p.Visible()) << tail;
  }
}

// Tails 40 and 41 share a side and differ only in parity. The depth is recorded after ZOrder(1),
// so an odd tail is checked against that exact position.
TEST_P(WallTile, OnlyAnEvenTailBringsTheIndicatorToTheFront) {
  for (Integer tail : {40, 41}) {
    ClearDesk();
    form->MJ_Image(30).ZOrder(1);
    const std::size_t before = Depth(30);
    g_wildArg = 0x83;
    g_wallTail = tail;
    ShowWallTile(30);
    if (tail % 2 == 0)
      EXPECT_TRUE(InFront(30));
    else
      EXPECT_EQ(Depth(30), before);
  }
}

// The first eight cases vary only the indicator with tail 40. The last two keep indicator 0x21 and
// put the tail one step outside 0 to 145. In every case the picture stays empty, hidden and where
// Move put it.
TEST_P(WallTile, AnIndicatorThatIsNoTileOrATailOffTheWallLeavesTheSlotAlone) {
  struct Case {
    Integer wildArg, tail;
  };
  const Case cases[] = {{-1, 40},   {0, 40},    {0x40, 40},  {0x4A, 40}, {0x18, 40},
                        {0x09, 40}, {0x35, 40}, {0x123, 40}, {0x21, -1}, {0x21, 146}};
  for (const Case& c : cases) {
    ClearDesk();
    plat::Image& p = form->MJ_Image(50);
    p.Move(1, 2, 3, 4);
    g_wildArg = c.wildArg;
    g_wallTail = c.tail;
    ShowWallTile(50);
    EXPECT_EQ(PictureOf(50), "") << c.wildArg << " " << c.tail;
    EXPECT_EQ(p.Left(), 1) << c.wildArg;
    EXPECT_EQ(p.Top(), 2) << c.wildArg;
    EXPECT_FALSE(p.Visible()) << c.wildArg;
  }
}

TEST_P(WallTile, ASlotOutsideThePicturesRestoresTheHallAndEnds) {
  g_wildArg = 0x21;
  g_wallTail = 40;
  EXPECT_THROW(ShowWallTile(146), plat::ProgramEnded);
}

// The second scale gives fractional sizes, so the rounding in the size checks is exercised.
INSTANTIATE_TEST_SUITE_P(BothScales, WallTile, ::testing::Values(1.0f, 0.78125f));

}  // namespace
