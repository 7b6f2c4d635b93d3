// The wall walk: head and tail order, the free step, the wall break.
#include <gtest/gtest.h>

#include <set>

#include "services/wall.h"
#include "state/table_state.h"
#include "support/game_fixture.h"

namespace {

using WallTest = GameTest;

// Each step moves within slots 0 to 143, and head and tail follow different orders: from 4 the
// head goes to 1 but the tail to 139, and from 143 the head wraps to 0 while the tail goes to 138.
// Positions outside 0 to 143 are left as they are.
TEST_F(WallTest, HeadAndTailSteps) {
  struct Case {
    Integer from, head, tail;
  };
  const Case cases[] = {
      {4, 1, 139},
      {5, 6, 0},
      {142, 139, 133},
      {141, 143, 143},
      {143, 0, 138},
      {139, 141, 141},
      {0, 2, 2},
      {60, 62, 62},
      {64, 61, 55},
      {65, 66, 60},
      // Off the wall: left where they are (144 and 145 used to step to missing slots).
      {-1, -1, -1},
      {-7, -7, -7},
      {144, 144, 144},
      {145, 145, 145},
  };
  for (const Case& c : cases) {
    g_wallHead = c.from;
    NextWallHead();
    EXPECT_EQ(g_wallHead, c.head) << "head from " << c.from;
    g_wallTail = c.from;
    NextWallTail();
    EXPECT_EQ(g_wallTail, c.tail) << "tail from " << c.from;
  }
}

// From 18 for the head and 139 for the tail, 144 steps visit every slot from 0 to 143 exactly
// once. Each walk returns to its start only on the last step, so it forms one cycle.
TEST_F(WallTest, HeadAndTailEachCycleThroughAllSlotsIn144Steps) {
  struct Case {
    Integer* pos;
    void (*step)();
    Integer start;
  };
  for (const Case& c :
       {Case{&g_wallHead, NextWallHead, 18}, Case{&g_wallTail, NextWallTail, 139}}) {
    *c.pos = c.start;
    std::set<Integer> seen;
    for (int i = 0; i < 144; ++i) {
      seen.insert(*c.pos);
      c.step();
      if (i < 143) {
        EXPECT_NE(*c.pos, c.start) << "back too early, step " << i;
      }
    }
    EXPECT_EQ(*c.pos, c.start);
    EXPECT_EQ(seen.size(), 144u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 143);
  }
}

// StepWallPos returns the head-order successor but writes to pos only at 143, setting it to 0.
// Negative positions return 0 and keep pos, and 144 and 145 come back unchanged. It leaves
// g_wallHead alone.
TEST_F(WallTest, StepWallPosWritesItsArgumentOnlyAt143) {
  struct Case {
    Integer pos, result, after;
  };
  // 10 is 6k + 4, whose head-order successor is 6k + 1.
  for (const Case& c : {Case{143, 0, 0}, Case{10, 7, 10}, Case{12, 14, 12}, Case{-1, 0, -1},
                        Case{-6, 0, -6}, Case{144, 144, 144}, Case{145, 145, 145}}) {
    Integer pos = c.pos;
    EXPECT_EQ(StepWallPos(pos), c.result) << c.pos;
    EXPECT_EQ(pos, c.after) << c.pos;
  }
  g_wallHead = 50;
  Integer pos = 20;
  StepWallPos(pos);
  EXPECT_EQ(g_wallHead, 50);
}

// Each side covers 36 slots starting at side * 36, so side 1, stack 2 is 37 and side 3, stack 11
// is 138. Stack 0 on side 2 gives the side's first slot, 72. A side outside 0 to 3 is a run-time
// failure.
TEST_F(WallTest, WallPosCountsAlternatingStacks) {
  struct Case {
    Integer side, n, pos;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 2, 37}, Case{2, 5, 84}, Case{3, 11, 138},
                        Case{2, 0, 72}, Case{0, 7, 18}})
    EXPECT_EQ(WallPos(c.side, c.n), c.pos) << c.side << "," << c.n;
  EXPECT_THROW(WallPos(4, 1), plat::RuntimeFailure);
  EXPECT_THROW(WallPos(-1, 1), plat::RuntimeFailure);
}

// StartWall sets the head from the break and the tail to 144. g_freeImage is five slots before the
// head, wrapping below 0: a head of 18 gives 13, 90 gives 85, and 0 gives 139.
TEST_F(WallTest, WallBreakSetsHeadTailAndTheRecycledSlot) {
  struct Case {
    Integer side, n, head, freeImage;
  };
  const Case cases[] = {
      {0, 7, 18, 13},                   // the wall start at slot 18
      {0, 1, 0, 139},    {0, 4, 6, 1},  // an odd position is made even
      {3, 11, 138, 133}, {2, 7, 90, 85},
  };
  for (const Case& c : cases) {
    StartWall(c.side, c.n);
    EXPECT_EQ(g_wallHead, c.head) << c.side << "," << c.n;
    EXPECT_EQ(g_wallTail, 144);
    EXPECT_EQ(g_freeImage, c.freeImage) << c.side << "," << c.n;
  }
}

}  // namespace
