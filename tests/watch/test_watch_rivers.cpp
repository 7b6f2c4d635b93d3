// The snapshot's rivers: each seat's discards laid face down from the snapshot's next
// picture on, by the river rule of a discard, up to the snapshot's limit.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/failure.h"
#include "state/link_state.h"
#include "state/main_form.h"
#include "state/table_state.h"
#include "support/hand_fixture.h"
#include "watch/watch_play.h"
#include "watch/watch_rivers.h"

namespace {

struct Point {
  double left, top;
  bool operator==(const Point&) const = default;
};

plat::Image& Pic(Integer slot) {
  return MainForm().MJ_Image(slot);
}
Point At(Integer slot) {
  return {Pic(slot).Left(), Pic(slot).Top()};
}
std::vector<std::tuple<bool, std::string, double, double, double, double>> Table() {
  std::vector<std::tuple<bool, std::string, double, double, double, double>> out;
  for (Integer v = 0; v <= 145; ++v) {
    const plat::Image& p = Pic(v);
    out.emplace_back(p.Visible(), PictureOf(p), p.Left(), p.Top(), p.Width(), p.Height());
  }
  return out;
}

// The pictures are numbered in a watcher's plain order; a player's snapshot takes its
// pictures along the head walk (the first test shows both).
class SnapshotRivers : public HandTest {
 protected:
  void SetUp() override {
    HandTest::SetUp();
    g_bWatch = TRUE16;
  }
  // The snapshot has used count pictures from head on and may take them up to limit.
  static void Lay(std::vector<Integer> counts, Integer head = 0, Integer count = 0,
                  Integer limit = 145) {
    for (Integer rel = 0; rel <= 3; ++rel)
      g_sideLayNum(rel) = counts[static_cast<std::size_t>(rel)];
    g_wallHead = head;
    g_sideLayCount = count;
    g_sideLayLimit = limit;
    WatchLayRivers();
  }
};

TEST_F(SnapshotRivers, NoDiscardsTouchNoPictureButSetTheRiverSizes) {
  g_lastSeat = 3;
  g_curPaiImage = 7;
  const auto before = Table();
  Lay({0, 0, 0, -2});
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(g_sideLayCount, 0);
  EXPECT_EQ(g_lastSeat, 3) << "nothing laid: unchanged";
  EXPECT_EQ(g_curPaiImage, 7);
  const Integer sizes[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
  for (Integer rel = 0; rel <= 3; ++rel) {
    EXPECT_EQ(g_paiWidth(rel), sizes[rel][0]);
    EXPECT_EQ(g_paiHeight(rel), sizes[rel][1]);
  }
}

TEST_F(SnapshotRivers, TilesComeFromTheSnapshotsNextPictureRoundTheRing) {
  struct Case {
    Integer watch;
    Integer first, second;
  };
  // Ten pictures on from 140: plain order round the 146, or the head walk (140, 142, 139,
  // 141, 143, then 0, 2, 4, 1, 3).
  for (const Case c : {Case{TRUE16, 4, 5}, Case{FALSE16, 5, 6}}) {
    NewHand();
    g_bWatch = c.watch;
    Lay({2, 0, 0, 0}, 140, 10);
    EXPECT_EQ(At(c.first), (Point{358, 438})) << c.watch;
    EXPECT_EQ(At(c.second), (Point{394, 438})) << c.watch;
    EXPECT_EQ(g_sideLayCount, 12);
    EXPECT_EQ(g_curPaiImage, c.second);
  }
}

TEST_F(SnapshotRivers, TheLimitStopsTheLayingForGood) {
  struct Case {
    std::vector<Integer> counts;
    Integer count, limit;
    Integer laid, lastSeat;
  };
  const Case cases[] = {
      {{5, 3, 3, 3}, 20, 22, 3, 0},  // a tile is still taken at a count equal to the limit
      {{0, 2, 4, 0}, 0, 3, 4, 2},
      // Mended: a limit past the 146 pictures stops there.
      {{40, 40, 40, 40}, 20, 200, 126, 3},
  };
  for (const Case& c : cases) {
    NewHand();
    const auto next = static_cast<Integer>((c.count + c.laid) % 146);
    const Point wall = At(next);
    Lay(c.counts, 0, c.count, c.limit);
    EXPECT_EQ(g_sideLayCount, c.count + c.laid) << c.limit;
    EXPECT_EQ(g_lastSeat, c.lastSeat) << "the seat of the last tile laid: " << c.limit;
    EXPECT_EQ(g_curPaiImage, c.count + c.laid - 1);
    EXPECT_EQ(g_sideLaidImage, g_curPaiImage);
    EXPECT_EQ(At(next), wall) << "the next picture stays where it was: " << c.limit;
  }
  EXPECT_EQ(custom(0).riverY, 438 - 5 * 32) << "the last case's bottom river: 40 tiles";
}

TEST_F(SnapshotRivers, RiversAreLaidAsTheirDiscardsWouldBe) {
  Lay({10, 0, 0, 9});
  for (Integer k = 0; k < 8; ++k)
    EXPECT_EQ(At(k), (Point{358.0 + 36 * k, 438})) << k;
  EXPECT_EQ(At(8), (Point{358, 406}));
  EXPECT_EQ(At(9), (Point{394, 406}));
  for (Integer k = 0; k < 10; ++k) {
    EXPECT_EQ(PictureOf(Pic(k)), TilePicture(8));
    EXPECT_TRUE(Pic(k).Visible());
  }
  // The right river: a column of eight, then the ninth starts the next one, listed at 8.
  EXPECT_EQ(At(10), (Point{758, 438}));
  EXPECT_EQ(At(17), (Point{723, 312}));
  EXPECT_EQ(At(18), (Point{715, 438}));
  EXPECT_EQ(PictureOf(Pic(18)), TilePicture(116));
  EXPECT_EQ(g_rightRiverNum, 9);
  EXPECT_EQ(g_rightRiverImage(8), 18);
  for (Integer k = 10; k < 18; ++k)
    EXPECT_GT(Depth(18), Depth(k)) << "the new column over the first";
  for (Integer k = 10; k < 17; ++k)
    EXPECT_GT(Depth(k), Depth(static_cast<Integer>(k + 1))) << "the oldest on top";
  EXPECT_EQ(g_lastSeat, 3);
  EXPECT_EQ(g_riverSaveX, 715);
  EXPECT_EQ(g_riverSaveY, 438);
}

TEST_F(SnapshotRivers, TheRightListKeepsItsFirst24AndTheRestAreStillLaid) {
  Lay({0, 0, 0, 30});
  EXPECT_EQ(g_rightRiverNum, 24);
  EXPECT_EQ(g_rightRiverImage(23), 23);
  EXPECT_EQ(At(24), (Point{758 - 3 * 43, 438}));
  EXPECT_EQ(At(29), (Point{758 - 3 * 43 - 25, 438 - 5 * 18}));
}

TEST_F(SnapshotRivers, ALaterDiscardContinuesTheRiver) {
  Lay({0, 10, 0, 0});
  GiveRow(1, {0, 0, 0}, 100);
  WatchDiscard(kLeftSeat, 0x23, 0);
  // The second column: 330 from the top, then 5 left and 18 down a tile.
  EXPECT_EQ(At(102), (Point{330 - 10, 238 + 36}));
}

TEST_F(SnapshotRivers, AFailureRestoresTheHallAndEndsTheProgram) {
  P().windows.insert("hall");
  g_hallCaption = "hall";
  EXPECT_THROW(Lay({1, 0, 0, 0}, -5), plat::ProgramEnded) << "a head outside the wall";
  EXPECT_TRUE(platform->ended);
}

}  // namespace
